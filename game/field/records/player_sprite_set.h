#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/field/records/hit_box.h"
#include "game/field/records/object_tables.h"
#include "game/framework/cell_image.h"

// What a party slot keeps beside its player object for the whole run: the kill chain and combo
// counters the HUD and the result screen show, the hit-stop and air state, and the job's sheets.
struct PlayerSpriteSet {
    int32_t lastKilledType = 0;
    int32_t chain = 0; // kills in a row of that type
    int32_t maxChain = 0;
    int32_t comboTimer = 0; // frames in which a hit continues the combo
    int32_t combo = 0;
    int32_t maxCombo = 0;
    int32_t saveIndex = -1; // the slot's save character
    int32_t airBounces = 0;
    int32_t panelOffset = 0; // the HUD's status-panel slide
    int32_t hitStop = 0;
    int32_t hover = 0; // a connected air attack holds the player up
    int32_t airControl = 0; // the jump may be steered
    std::array<CellImage, 2> sheets;
};

extern std::array<PlayerSpriteSet, kPartySlots> PartySpriteSets;

// The next stage of a combo is chained when its button was seen while the action ran; -1 after
// an attack starts.
struct AttackLatchState {
    int32_t weakLatch = 0;
    int32_t strongLatch = 0;
};
extern std::array<AttackLatchState, kPartySlots> AttackLatch;
extern std::array<int8_t, kPartySlots> ChargeLevel; // held attacks of the acolyte and magician

// The look (0..3) of each slot's save character, copied at login.
extern std::array<int32_t, kPartySlots> PartyLook;

// Body boxes of object types 0..31: [1] while resting, [0] otherwise.
extern const std::array<std::array<HitBox, 2>, 32> PlayerHitBoxTable;

// Job keys of the sprite sheet names, by job 0..6.
inline constexpr std::array<const char*, kJobCount> kJobKeys
    = { "sordman", "acolyte", "thief", "archer", "merchant", "magician", "novice" };

// The slot record of a player for its control and animation; players made without one (tests,
// stray objects) share one spare that keeps their air state.
PlayerSpriteSet& ControlSpriteSet(GameObject* p);

// Everything above back to its start-up state, the sheets made anew without releasing their
// textures (the engine that owned them has stopped).
void ResetPartySpriteSets();
