#include "game/framework/trig_table.h"

#include <cmath>
#include <cstdlib>

std::array<int16_t, 256> TrigSinTable {};
std::array<int16_t, 256> TrigCosTable {};

void BuildTrigTables()
{
    // The constant is the one the tables were always built with; the forced entries make the
    // quarter turns exact despite it.
    constexpr double kPi = 3.141592;
    for (int i = 0; i < 256; ++i) {
        const double a = i * kPi / 128.0;
        TrigSinTable[i] = static_cast<int16_t>(-std::sin(a) * 256.0);
        TrigCosTable[i] = static_cast<int16_t>(std::cos(a) * 256.0);
    }
    TrigSinTable[64] = -256;
    TrigSinTable[192] = 256;
    TrigCosTable[128] = -256;
}

uint32_t TurnAngleToward(uint32_t* angle, uint32_t target, uint32_t step)
{
    const uint32_t d = (*angle - target) & 0xFF;
    if (std::llabs(static_cast<int64_t>(d) - 128) > 128 - static_cast<int64_t>(step))
        *angle = target;
    else if (d <= 128)
        *angle = (*angle - step) & 0xFF;
    else
        *angle = (*angle + step) & 0xFF;
    return d;
}
