#include "game/field/combat/drop_roll.h"

#include <initializer_list>

#include "game/field/combat/pickups.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "platform/rand/rand.h"

namespace {

constexpr int32_t kSordman = 0;
constexpr int32_t kThief = 2;
constexpr int32_t kMagician = 5;
constexpr int32_t kNovice = 6;

// A draw 0..n - 1 from the run-time generator, so seeded runs repeat.
int32_t Random(int32_t n) { return static_cast<int32_t>((static_cast<int64_t>(plat::rand::rand()) * n) >> 15); }

bool PartyHas(int32_t job)
{
    for (const GameObject* p : PartyObjects) {
        if (p != nullptr && p->type == job)
            return true;
    }
    return false;
}

int32_t EquipmentType(int32_t job, int32_t k) { return kFirstEquipmentPickup + 32 * job + k; }

struct Drop {
    GameObject* enemy;
    GameObject* killer;
    void Roll(int32_t chance, int32_t type) const { DropRoll(killer, enemy, chance, type); }

    // One roll per job present; the novice carries the thief's gear. separateThieves rolls the
    // thief and the novice each on their own.
    void PartyRolls(int32_t chance, int32_t k, int32_t sordmanChance = -1, bool separateThieves = false) const
    {
        for (int32_t job = kSordman; job <= kMagician; ++job) {
            const int32_t c = job == kSordman && sordmanChance >= 0 ? sordmanChance : chance;
            if (job == kThief && separateThieves) {
                for (int32_t member : { kThief, kNovice }) {
                    if (PartyHas(member))
                        Roll(c, EquipmentType(kThief, k));
                }
                continue;
            }
            const bool present = PartyHas(job) || (job == kThief && PartyHas(kNovice));
            if (present)
                Roll(c, EquipmentType(job, k));
        }
    }

    void Money(int32_t level) const
    {
        const int32_t coin = kFirstMoneyPickup + level;
        Roll(200, coin);
        Roll(100, coin);
        Roll(50, coin);
        Roll(30, coin + 1);
        Roll(1, coin + 2);
    }
};

// One roll of an enemy's table: an item, or a piece of gear for each job in the party. A step
// with a stage rolls only in that stage.
struct DropStep {
    enum Kind { kNone, kItem, kGear, kGearApart } kind = kNone;
    int32_t chance = 0;
    int32_t what = 0; // the item type, or the gear's place in each job's set
    int32_t sordmanChance = -1;
    int32_t stage = 0; // 0: every stage
};

constexpr DropStep Item(int32_t chance, int32_t type, int32_t stage = 0)
{
    return { DropStep::kItem, chance, type, -1, stage };
}
constexpr DropStep Gear(int32_t chance, int32_t k, int32_t sordmanChance = -1, int32_t stage = 0)
{
    return { DropStep::kGear, chance, k, sordmanChance, stage };
}
// The thief and the novice each roll on their own.
constexpr DropStep GearApart(int32_t chance, int32_t k, int32_t stage)
{
    return { DropStep::kGearApart, chance, k, -1, stage };
}

constexpr int32_t kHpPotion = 82;
constexpr int32_t kSpPotion = 85;

struct EnemyDrops {
    int32_t type;
    int32_t moneyLevel;
    DropStep steps[3];
};

// Rolled in the order written, before the money: the order of the draws is part of the game
// (seeded runs repeat it).
constexpr EnemyDrops kEnemyDrops[] = {
    { 32, 0, { Item(80, kHpPotion), Item(80, kSpPotion) } },
    { 33, 0, { Item(1000, 80, 1), Item(100, kHpPotion) } },
    { 34, 2, { Item(1000, 81, 2) } },
    { 37, 1, { Gear(100, 1) } },
    { 38, 1, { Item(70, kHpPotion) } },
    { 39, 3, { Item(80, kSpPotion) } },
    { 40, 2, { Item(80, kSpPotion) } },
    { 42, 0, { Item(80, kSpPotion), Item(100, kHpPotion) } },
    { 43, 2, { Item(80, kSpPotion), Item(70, kHpPotion) } },
    { 44, 1, { Item(70, kHpPotion) } },
    { 45, 3, { Gear(100, 2) } },
    { 46, 4, { Gear(200, 2, 100) } },
    { 47, 3, { Item(70, kHpPotion) } },
    { 48, 2, { Item(70, kHpPotion) } },
    { 49, 4, { Gear(10, 3) } },
    { 51, 4, { Gear(100, 2), Gear(5, 5) } },
    { 52, 5, { Gear(200, 7, -1, 8), GearApart(1000, 4, 7), GearApart(200, 6, 7) } },
    { 54, 4, { Item(80, kSpPotion) } },
    { 55, 3, { Item(80, kHpPotion) } },
    { 56, 5, {} },
    { 57, 4, { Item(80, kSpPotion) } },
    { 58, 5, { Item(80, kSpPotion) } },
    { 59, 5, {} },
    { 60, 3, { Item(70, kHpPotion), Item(70, kSpPotion) } },
    { 61, 5, { Item(80, kSpPotion), Gear(100, 3) } },
    { 62, 4, {} },
    { 64, 4, { Item(1000, 81, 2) } },
};

// The enemies' rolls before their money; returns the money level (0 for a type not listed).
int32_t EnemyRolls(const Drop& d, int32_t type, int32_t stage)
{
    for (const EnemyDrops& row : kEnemyDrops) {
        if (row.type != type)
            continue;
        for (const DropStep& step : row.steps) {
            if (step.kind == DropStep::kNone || (step.stage != 0 && step.stage != stage))
                continue;
            if (step.kind == DropStep::kItem)
                d.Roll(step.chance, step.what);
            else
                d.PartyRolls(step.chance, step.what, step.sordmanChance, step.kind == DropStep::kGearApart);
        }
        return row.moneyLevel;
    }
    return 0;
}

// The potion crates grow richer with the stage: c is 1000, 2000, ... thousandths.
int32_t CrateChance(int32_t stage) { return (Random(stage + 2) / 2 + 1) * 1000; }

int32_t BreakableRolls(const Drop& d, int32_t type, int32_t stage)
{
    switch (type) {
    case 1000: {
        const int32_t m = stage / 3 + 1 < 5 ? stage / 3 + 1 : 5;
        d.Roll(6000, kFirstMoneyPickup + m);
        return m;
    }
    case 1001:
    case 1002: {
        // The HP crate favours the HP potion, the SP crate the SP one.
        const int32_t c = CrateChance(stage);
        d.Roll(type == 1001 ? c : c / 20, 82);
        d.Roll(type == 1001 ? c / 20 : c, 85);
        if (stage > 2) {
            const int32_t q = Random(stage);
            d.Roll(q * 400, type == 1001 ? 83 : 84);
        }
        return 1;
    }
    case 1003:
        d.Roll(200, 82);
        d.Roll(200, 85);
        return 1;
    default:
        return 0;
    }
}

} // namespace

void DropRoll(GameObject* killer, GameObject* enemy, int32_t chance, int32_t itemType)
{
    if (killer == nullptr || killer->spriteSet == nullptr || enemy == nullptr)
        return;
    const int32_t c = killer->spriteSet->chain;
    int32_t rolls = c / 10 + 1;
    if (chance >= 1000)
        rolls += chance / 1000 - 1;
    const int32_t threshold = chance + (c % 10) * chance / 10;
    for (int32_t i = 0; i < rolls; ++i) {
        if (Random(1000) > threshold)
            continue;
        const int32_t v = Random(7) - 3;
        SpawnPickup(itemType, enemy->x, enemy->height, killer->depth, v, -20, v, 0);
    }
}

void RollEnemyDrops(GameObject* enemy, GameObject* killer)
{
    if (enemy == nullptr)
        return;
    const Drop d { enemy, killer };
    const int32_t level = enemy->type >= kFirstBreakable ? BreakableRolls(d, enemy->type, CurrentStage)
                                                         : EnemyRolls(d, enemy->type, CurrentStage);
    d.Money(level);
}
