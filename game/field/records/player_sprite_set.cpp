/*
 * Holds the per-party-slot records (sprite sets, attack latches, charge levels, looks) and the
 * fixed body-box table. It also gives a fallback record for players made without one and a reset
 * that rebuilds all of them.
 */
#include "game/field/records/player_sprite_set.h"

#include <memory>

std::array<PlayerSpriteSet, kPartySlots> PartySpriteSets;
std::array<AttackLatchState, kPartySlots> AttackLatch {};
std::array<int8_t, kPartySlots> ChargeLevel {};
std::array<int32_t, kPartySlots> PartyLook {};

PlayerSpriteSet& ControlSpriteSet(GameObject* p)
{
    // One static spare serves every object whose spriteSet is null, so all such objects share its
    // state; p itself must not be null.
    static PlayerSpriteSet spare;
    return p->spriteSet != nullptr ? *p->spriteSet : spare;
}

namespace {

constexpr HitBox kStandingBox { 17, 54, 10, 30 };
constexpr HitBox kMerchantBox { 17, 45, 10, 30 };
constexpr HitBox kRestingBox { 17, 20, 10, 30 };
constexpr int32_t kMerchant = 4;

constexpr std::array<std::array<HitBox, 2>, 32> BuildPlayerHitBoxes()
{
    std::array<std::array<HitBox, 2>, 32> table {};
    for (auto& boxes : table)
        boxes = { kStandingBox, kRestingBox };
    // Only the merchant's standing box differs: its second value is 45 instead of 54.
    table[kMerchant][0] = kMerchantBox;
    return table;
}

} // namespace

const std::array<std::array<HitBox, 2>, 32> PlayerHitBoxTable = BuildPlayerHitBoxes();

void ResetPartySpriteSets()
{
    for (PlayerSpriteSet& set : PartySpriteSets) {
        std::destroy_at(&set);
        std::construct_at(&set);
    }
    AttackLatch = {};
    ChargeLevel = {};
    PartyLook = {};
}
