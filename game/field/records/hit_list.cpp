/*
 * Gives each pool object a hit-list identifier and wipes that identifier from target hit lists,
 * either on one opposing side's table or across the whole pool.
 */
#include "game/field/records/hit_list.h"

#include <algorithm>

#include "game/field/records/object_tables.h"

// The identifier is the pool index plus one, so ObjectPool[0] gives 1 and ObjectPool[47] gives 48.
// Zero is left free to mark an empty hit-list entry and any pointer outside the pool.
uint32_t HitIdentifier(const GameObject* attacker)
{
    if (attacker < ObjectPool.data() || attacker >= ObjectPool.data() + ObjectPool.size())
        return 0;
    return static_cast<uint32_t>(attacker - ObjectPool.data()) + 1;
}

void ClearHitsBy(GameObject* attacker, int32_t attackerType)
{
    const uint32_t id = HitIdentifier(attacker);
    if (id == 0)
        return;
    // Empty table slots are null and are skipped.
    const auto clear = [id](GameObject* target) {
        if (target == nullptr)
            return;
        for (uint32_t& entry : target->hitBy)
            if (entry == id)
                entry = 0;
    };
    // The attacker's side decides which table is searched. Party objects are never touched for a
    // player-side attacker.
    if (attackerType < kFirstEnemySide)
        std::for_each(EnemyObjects.begin(), EnemyObjects.end(), clear);
    else
        std::for_each(PartyObjects.begin(), PartyObjects.end(), clear);
}

void ForgetHitsBy(const GameObject* attacker)
{
    const uint32_t id = HitIdentifier(attacker);
    if (id == 0)
        return;
    // Every pool record is swept, active or not, so no stale copy of the identifier survives into
    // the record's next user.
    for (GameObject& target : ObjectPool)
        std::replace(target.hitBy.begin(), target.hitBy.end(), id, 0u);
}
