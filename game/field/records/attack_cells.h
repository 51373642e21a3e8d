#pragma once
#include <cstdint>
#include <optional>

// The box a cell of a job's attack hits with.
struct AttackBox {
    int32_t forward = 0;
    int32_t halfWidth = 0;
    int32_t halfHeight = 0;
    int32_t halfDepth = 0;
    int32_t mulNum = 1;
    int32_t mulDen = 1;
    int32_t knockForward = 0;
    int32_t knockUp = 0;
};
// The box of a shown cell in an action; none when the cell does not hit. chargeLevel is the
// acolyte's charge, which grows its box's damage.
std::optional<AttackBox> FindAttackCell(int32_t job, int32_t cell, int32_t action, int32_t chargeLevel);
