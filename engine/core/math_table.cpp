#include "engine/core/math_table.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr std::size_t kEntries = 65536;
constexpr uint32_t kQuarter = 0x4000;

// sin over the first quarter, 0 <= r <= 0x4000. Beyond an eighth of a turn the cosine of the
// complement is used, so that every argument stays small and the quarter points come out exact.
float QuarterSine(uint32_t r)
{
    const double step = 2.0 * std::numbers::pi / static_cast<double>(kEntries);
    if (r <= kQuarter / 2)
        return static_cast<float>(std::sin(step * r));
    return static_cast<float>(std::cos(step * (kQuarter - r)));
}

std::array<float, kEntries> BuildSinTable()
{
    std::array<float, kEntries> table {};
    for (uint32_t i = 0; i < kEntries; ++i) {
        const uint32_t quadrant = i / kQuarter;
        const uint32_t r = i % kQuarter;
        const float value = (quadrant % 2 == 0) ? QuarterSine(r) : QuarterSine(kQuarter - r);
        // Adding +0 turns the -0 of a half turn into +0.
        table[i] = (quadrant < 2 ? value : -value) + 0.0f;
    }
    return table;
}

} // namespace

const float* SinTable()
{
    // Built on first use, so that other modules' static initialisers may already use it.
    static const std::array<float, kEntries> table = BuildSinTable();
    return table.data();
}

float MathSin(uint32_t angle) { return SinTable()[angle & 0xFFFF]; }

float MathCos(uint32_t angle) { return SinTable()[(angle + kQuarter) & 0xFFFF]; }

void MathRotate2D(float point[2], uint16_t angle)
{
    const float s = MathSin(angle);
    const float c = MathCos(angle);
    const float x = point[0];
    const float y = point[1];
    point[0] = x * c - y * s;
    point[1] = x * s + y * c;
}
