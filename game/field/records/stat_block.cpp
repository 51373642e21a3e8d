/*
 * Constructors and the two mutators of StatBlock, plus the stats every new character starts from.
 */
#include "game/field/records/stat_block.h"

#include <algorithm>
#include <climits>

StatBlock::StatBlock()
    : hp(30)
    , sp(10)
    , maxHp(30)
    , maxSp(10)
    , agi(1)
    , luk(1)
    , vit(1)
    , int_(1)
    , str(1)
    , dex(1)
{
}

StatBlock::StatBlock(int32_t hp_, int32_t sp_, int32_t str_, int32_t vit_, int32_t agi_, int32_t int_value,
    int32_t dex_, int32_t luk_, int32_t exp_)
    : hp(hp_)
    , sp(sp_)
    , maxHp(hp_)
    , maxSp(sp_)
    , agi(agi_)
    , luk(luk_)
    , vit(vit_)
    , int_(int_value)
    , str(str_)
    , dex(dex_)
    , exp(exp_)
    , statusPoints(30)
{
}

// Saturates: a long run of kills must not wrap a veteran's experience negative.
void StatBlock::AddEXP(int32_t n)
{
    // The sum is taken in 64 bits, so it cannot overflow before the clamp: exp at INT32_MAX - 5
    // plus 10 stays at INT32_MAX, and a large negative n stops at INT32_MIN.
    exp = static_cast<int32_t>(std::clamp<int64_t>(int64_t(exp) + n, INT32_MIN, INT32_MAX));
}

bool StatBlock::SpendSP(int32_t cost)
{
    // When SP equals the cost the spend is allowed and leaves 0 SP.
    if (sp < cost)
        return false;
    sp -= cost;
    return true;
}

// 50 HP and max HP, 10 SP and max SP, each stat 1, no experience, and 30 status points from the
// constructor.
const StatBlock NewCharacterStats(50, 10, 1, 1, 1, 1, 1, 1, 0);
