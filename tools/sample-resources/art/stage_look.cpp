/*
 * Holds the nine stage looks and the repeating ridge line that the scenery drawers build their
 * silhouettes from. LookOfStage hands out rows of one table, built on first use and kept
 * afterwards, so every caller sees the same colours for a stage. Ridge turns a seed into a height
 * at x that repeats every period. RidgePath traces that height as a closed shape down to a floor
 * line, for the caller to fill or clip.
 */
#include "tools/sample-resources/art/stage_look.h"

#include <array>
#include <cmath>
#include <numbers>

#include "tools/sample-resources/art/art_texture.h"

namespace art {
namespace {

    // Each 0xRRGGBB number goes through Hex in the order StageLook declares its fields. The table
    // rows below therefore list sky top, sky low, cloud, far, near, fringe, edge, ground, its
    // shade, path, front and accent.
    StageLook Make(uint32_t sky_top, uint32_t sky_low, uint32_t cloud, uint32_t far, uint32_t near, uint32_t fringe,
        uint32_t edge, uint32_t ground, uint32_t ground_dark, uint32_t path, uint32_t front, uint32_t accent,
        Skyline skyline, Fringe fringe_kind, Edge edge_kind, bool stars, bool snow, double clouds)
    {
        return { Hex(sky_top), Hex(sky_low), Hex(cloud), Hex(far), Hex(near), Hex(fringe), Hex(edge), Hex(ground),
            Hex(ground_dark), Hex(path), Hex(front), Hex(accent), skyline, fringe_kind, edge_kind, stars, snow,
            clouds };
    }

    const std::array<StageLook, 9>& Looks()
    {
        // A function-local static: it is built on the first call, and later calls return the same
        // array. Row n is stage n.
        static const std::array<StageLook, 9> looks = {
            // 0 the town: a warm afternoon over roofs.
            Make(0x5C8FD6, 0xF3D9A8, 0xFFF6E8, 0x8FA3C4, 0x6F6A7E, 0x3E4A36, 0x9A7B5A, 0xB89A6C, 0x8A7050, 0xD2BC8E,
                0x3A2E24, 0xE0483A, Skyline::Roofs, Fringe::Leaves, Edge::Houses, false, false, 0.5),
            // 1 the meadow: a clear morning.
            Make(0x4A8FE0, 0xCFE8F6, 0xFFFFFF, 0x86A8C8, 0x4F8A4A, 0x2E5A2C, 0x3F7A3A, 0x7DBA4E, 0x5A9A3A, 0xC8B07A,
                0x24401E, 0xF4E04A, Skyline::Hills, Fringe::Leaves, Edge::Hedge, false, false, 0.7),
            // 2 the forest: late afternoon, gold through the trunks.
            Make(0x6A9AC0, 0xF2D58A, 0xFFF0C8, 0x6E8A70, 0x2F5A36, 0x1C3A22, 0x2E4A2A, 0x5E8A3A, 0x44702C, 0xA88E5C,
                0x16281A, 0xF0A040, Skyline::Trees, Fringe::Leaves, Edge::Hedge, false, false, 0.4),
            // 3 the river canyon: a bright noon.
            Make(0x3C7FD8, 0xB8E0F0, 0xFFFFFF, 0x9C8A8A, 0x8A6A56, 0x5A4438, 0x9A6E50, 0xA8A06A, 0x80784E, 0x7CB6D8,
                0x3A2A22, 0x58C0E8, Skyline::Crags, Fringe::Rock, Edge::Cliff, false, false, 0.6),
            // 4 the cave: no sky, glowing crystals in the dark.
            Make(0x10101C, 0x2A2440, 0x4A4070, 0x2C2840, 0x3A3450, 0x1A1826, 0x3C3650, 0x5A5468, 0x423C52, 0x6E6880,
                0x0E0C16, 0x5CE0D0, Skyline::Crags, Fringe::Icicles, Edge::Cliff, false, false, 0.3),
            // 5 the desert: white-hot noon.
            Make(0x5AA0E8, 0xF8E8C0, 0xFFF8E8, 0xD8A878, 0xC88A50, 0x8A5A34, 0xB87A48, 0xE8C888, 0xC8A064, 0xF2DCA8,
                0x5A3A22, 0x3A9A4A, Skyline::Dunes, Fringe::Rock, Edge::Cliff, false, false, 0.2),
            // 6 the snowfield: a pink dusk.
            Make(0x4A5A9A, 0xF0B8B0, 0xF8E8F0, 0x9AA0C8, 0x5A6A8A, 0x3A4660, 0xB8C8E0, 0xE8F0F8, 0xB8C8DC, 0xD0D8E8,
                0x2A3046, 0x8AD0F0, Skyline::Pines, Fringe::Icicles, Edge::Cliff, false, true, 0.5),
            // 7 the ruins: a red sunset.
            Make(0x4A3A7A, 0xF89A5A, 0xFFD0A0, 0x8A5A6A, 0x6A4A4A, 0x3A2A30, 0x8A7A6A, 0x9A9070, 0x78704E, 0xB8AA88,
                0x2A2024, 0xE8C04A, Skyline::Columns, Fringe::Stone, Edge::Wall, false, false, 0.6),
            // 8 the last fortress: night, a red moon.
            Make(0x0A0A1E, 0x3A1A3A, 0x5A3A5A, 0x2A1A30, 0x241C2A, 0x141018, 0x3A3040, 0x4A4450, 0x36303C, 0x5E5462,
                0x0A080E, 0xE83A3A, Skyline::Towers, Fringe::Stone, Edge::Wall, true, false, 0.3),
        };
        return looks;
    }

} // namespace

const StageLook& LookOfStage(int stage)
{
    const auto& looks = Looks();
    // Out-of-range stages fall back to row 1 instead of indexing past the array, so stage 9 and
    // stage -1 both read as the meadow.
    if (stage < 0 || stage >= static_cast<int>(looks.size()))
        stage = 1;
    return looks[static_cast<size_t>(stage)];
}

double Ridge(double x, double period, uint64_t seed, int waves)
{
    // The seed fixes each wave's cycle count and phase, so two calls with the same seed and wave
    // count trace the same outline; the far range relies on this to clip its caps to the ridge it
    // has just filled.
    Rng rng(seed);
    double sum = 0, weight = 0;
    for (int k = 0; k < waves; ++k) {
        // Whole numbers of waves per period keep the line periodic.
        const int cycles = 1 + k * 2 + rng.Int(0, 1);
        const double phase = rng.Uniform(0, 2 * std::numbers::pi);
        const double w = 1.0 / (1 + k);
        sum += w * std::sin(x / period * cycles * 2 * std::numbers::pi + phase);
        weight += w;
    }
    // Dividing by the total weight keeps the sum within -1..1, which this maps onto 0..1.
    return 0.5 + 0.5 * sum / weight;
}

void RidgePath(
    cairo_t* cr, double width, double period, uint64_t seed, double top, double amplitude, double bottom, int waves)
{
    cairo_move_to(cr, 0, bottom);
    for (double x = 0; x <= width; x += 4)
        cairo_line_to(cr, x, top + amplitude * (1 - Ridge(x, period, seed, waves)));
    cairo_line_to(cr, width, bottom);
    cairo_close_path(cr);
}

} // namespace art
