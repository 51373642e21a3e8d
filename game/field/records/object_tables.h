#pragma once
#include <array>
#include <cstdint>

#include "game/field/records/char_status.h"
#include "game/field/records/game_object.h"

inline constexpr int kObjectPoolSize = 48;
inline constexpr int kPartySlots = 4;
inline constexpr int kEnemySlots = 30;
inline constexpr int kShotSlots = 20;
inline constexpr int kPickupSlots = 128;
inline constexpr int kSaveSlots = 10;

// Every field object is taken from this pool; it is cleared at field set-up.
extern std::array<GameObject, kObjectPoolSize> ObjectPool;
extern std::array<GameObject*, kPartySlots> PartyObjects; // by party slot, null = empty
extern std::array<GameObject*, kEnemySlots> EnemyObjects;
extern std::array<GameObject*, kShotSlots> ShotObjects;
extern std::array<GameObject*, kPickupSlots> PickupObjects;

// The ten save characters and their status records.
extern std::array<GameObject, kSaveSlots> SaveCharacters;
extern std::array<CharStatus, kSaveSlots> SaveCharStatus;

extern std::array<CharStatus, kPartySlots> PartyStatus;
extern std::array<int32_t, kPartySlots> PartySaveIndex; // -1 = not joined
extern std::array<int32_t, kPartySlots> PartyJob; // -1 = not yet created

// The status record kept beside a party object or a save character; null for anything else.
CharStatus* GetCharStatus(const GameObject* object);

// Takes a free pool record, cleared, and sets it up; null when all 48 are in use.
GameObject* CreateObject(int32_t type, int32_t moveState, int32_t action, int32_t x, int32_t height, int32_t depth,
    int32_t vx, int32_t vheight, int32_t facing, int32_t pad, int32_t owner);
// Frees the record (a null object is ignored) and returns it; the hits it made are forgotten
// with it, as its pool record will serve another object.
GameObject* KillObject(GameObject* object);
// Empties the pool and the enemy, shot and pick-up tables that point into it.
void ClearObjectPool();

// The stage of a multi-hit attack: the end markers before the current frame of the player's row.
int32_t CountMapFlags(const GameObject* object);
