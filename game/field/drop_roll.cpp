/*
 * Rolls the pick-ups that a killed enemy or a broken object leaves behind. RollEnemyDrops chooses
 * a table of item rolls from the enemy's type and CurrentStage. That table also yields a money
 * level, and the money at that level is rolled every time afterward. Every roll goes through
 * DropRoll, where the chance is in thousandths against a draw of 0..999. The number of tries and
 * the odds grow with the killer's sprite-set chain. Party rolls look up each job in PartyObjects,
 * so only gear for jobs in the party can drop.
 */
#include "game/field/drop_roll.h"

#include <initializer_list>

#include "game/field/field_state.h"
#include "game/field/object_tables.h"
#include "game/field/pickups.h"
#include "game/field/player_sprite_set.h"
#include "platform/rand/rand.h"

namespace {

constexpr int32_t kSordman = 0;
constexpr int32_t kThief = 2;
constexpr int32_t kMagician = 5;
constexpr int32_t kNovice = 6;

// A draw 0..n - 1 from the run-time generator, so seeded runs repeat.
int32_t Random(int32_t n) { return static_cast<int32_t>((static_cast<int64_t>(plat::rand::rand()) * n) >> 15); }

// True when any non-null party object has this type; an empty party table gives false.
bool PartyHas(int32_t job)
{
    for (const GameObject* p : PartyObjects) {
        if (p != nullptr && p->type == job)
            return true;
    }
    return false;
}

// Each job owns a block of 32 equipment types and k picks the item inside it, so thief (2) with k
// 4 is kFirstEquipmentPickup + 68.
int32_t EquipmentType(int32_t job, int32_t k) { return kFirstEquipmentPickup + 32 * job + k; }

// Binds one enemy and its killer, so the tables below can roll with just a chance and an item
// type.
struct Drop {
    GameObject* enemy;
    GameObject* killer;
    void Roll(int32_t chance, int32_t type) const { DropRoll(killer, enemy, chance, type); }

    // One roll per job present; the novice carries the thief's gear. separateThieves rolls the
    // thief and the novice each on their own.
    void PartyRolls(int32_t chance, int32_t k, int32_t sordmanChance = -1, bool separateThieves = false) const
    {
        // Jobs 0..5 only: the novice (6) never rolls its own block and is served through the
        // thief's item.
        for (int32_t job = kSordman; job <= kMagician; ++job) {
            // A negative sordmanChance, the default -1, keeps the common chance.
            const int32_t c = job == kSordman && sordmanChance >= 0 ? sordmanChance : chance;
            if (job == kThief && separateThieves) {
                for (int32_t member : { kThief, kNovice }) {
                    if (PartyHas(member))
                        Roll(c, EquipmentType(kThief, k));
                }
                continue;
            }
            // Thief and novice together still roll the thief's item only once in this path.
            const bool present = PartyHas(job) || (job == kThief && PartyHas(kNovice));
            if (present)
                Roll(c, EquipmentType(job, k));
        }
    }

    // Three rolls of the level's coin (200, 100, 50), one of the next coin (30) and one of the
    // coin after that (1). Level 0 still rolls, so every kill can give money.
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

// The enemies' rolls before their money; returns the money level.
int32_t EnemyRolls(const Drop& d, int32_t type, int32_t stage)
{
    // Each case rolls its items and returns the money level that Money uses. Types not listed roll
    // nothing and get level 0.
    switch (type) {
    case 32:
        d.Roll(80, 82);
        d.Roll(80, 85);
        return 0;
    case 33:
        // A stage token at chance 1000 lands on every roll at chain 0, so it drops only on its own
        // stage.
        if (stage == 1)
            d.Roll(1000, 80);
        d.Roll(100, 82);
        return 0;
    case 34:
        if (stage == 2)
            d.Roll(1000, 81);
        return 2;
    case 37:
        d.PartyRolls(100, 1);
        return 1;
    case 38:
    case 44:
        d.Roll(70, 82);
        return 1;
    case 39:
        d.Roll(80, 85);
        return 3;
    case 40:
        d.Roll(80, 85);
        return 2;
    case 42:
        d.Roll(80, 85);
        d.Roll(100, 82);
        return 0;
    case 43:
        d.Roll(80, 85);
        d.Roll(70, 82);
        return 2;
    case 45:
        d.PartyRolls(100, 2);
        return 3;
    case 46:
        d.PartyRolls(200, 2, 100);
        return 4;
    case 47:
        d.Roll(70, 82);
        return 3;
    case 48:
        d.Roll(70, 82);
        return 2;
    case 49:
        d.PartyRolls(10, 3);
        return 4;
    case 51:
        d.PartyRolls(100, 2);
        d.PartyRolls(5, 5);
        return 4;
    case 52:
        // Type 52 gives gear only on stages 7 and 8; elsewhere it gives just money at level 5.
        if (stage == 8) {
            d.PartyRolls(200, 7);
        } else if (stage == 7) {
            d.PartyRolls(1000, 4, -1, true);
            d.PartyRolls(200, 6, -1, true);
        }
        return 5;
    case 54:
    case 57:
        d.Roll(80, 85);
        return 4;
    case 55:
        d.Roll(80, 82);
        return 3;
    case 56:
    case 59:
        return 5;
    case 58:
        d.Roll(80, 85);
        return 5;
    case 60:
        d.Roll(70, 82);
        d.Roll(70, 85);
        return 3;
    case 61:
        d.Roll(80, 85);
        d.PartyRolls(100, 3);
        return 5;
    case 62:
        return 4;
    case 64:
        if (stage == 2)
            d.Roll(1000, 81);
        return 4;
    default:
        return 0;
    }
}

// The potion crates grow richer with the stage: c is 1000, 2000, ... thousandths.
int32_t CrateChance(int32_t stage) { return (Random(stage + 2) / 2 + 1) * 1000; }

int32_t BreakableRolls(const Drop& d, int32_t type, int32_t stage)
{
    switch (type) {
    case 1000: {
        // m is stage / 3 + 1 capped at 5: stage 1 gives 1, stage 8 gives 3, stage 14 gives 5.
        const int32_t m = stage / 3 + 1 < 5 ? stage / 3 + 1 : 5;
        // Chance 6000 means six tries that all land at chain 0, so the box throws at least six
        // coins of its level.
        d.Roll(6000, kFirstMoneyPickup + m);
        return m;
    }
    case 1001:
    case 1002: {
        // The HP crate favours the HP potion, the SP crate the SP one.
        const int32_t c = CrateChance(stage);
        // Stage 4 example: Random(6) / 2 is 0..2, so c is 1000..3000. The HP crate rolls the HP
        // potion at c and the SP potion at c / 20 (50..150).
        d.Roll(type == 1001 ? c : c / 20, 82);
        d.Roll(type == 1001 ? c / 20 : c, 85);
        if (stage > 2) {
            // From stage 3 on, a third potion is rolled at Random(stage) * 400 thousandths.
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

// tries = chain / 10 + 1, plus chance / 1000 - 1 for chances of 1000 or more. The threshold adds a
// tenth of the chance for each unit of the chain's last digit. Chain 25 with chance 1000 gives 3
// tries against 1500. A killer without a sprite set (a shot with none) drops nothing.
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
        // Only a draw above the threshold misses, so threshold 100 accepts 101 of the 1000 draws.
        if (Random(1000) > threshold)
            continue;
        // v in -3..3 serves both horizontal speeds, and -20 is the height speed. The pick-up
        // starts at the enemy's x and height but at the killer's depth.
        const int32_t v = Random(7) - 3;
        SpawnPickup(itemType, enemy->x, enemy->height, killer->depth, v, -20, v, 0);
    }
}

// Types at or above kFirstBreakable use the breakable table and the rest use the enemy table, both
// keyed by CurrentStage. Money follows in either case.
void RollEnemyDrops(GameObject* enemy, GameObject* killer)
{
    if (enemy == nullptr)
        return;
    const Drop d { enemy, killer };
    const int32_t level = enemy->type >= kFirstBreakable ? BreakableRolls(d, enemy->type, CurrentStage)
                                                         : EnemyRolls(d, enemy->type, CurrentStage);
    d.Money(level);
}
