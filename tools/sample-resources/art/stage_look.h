#pragma once
#include <cairo.h>

#include <cstdint>

#include "tools/sample-resources/art/art_colour.h"

// The look of one stage: its palette, its time of day and the kinds of scenery its drawers pick.
// The back-loop, field and full-screen drawers all read a stage through this one table, so a
// stage looks the same wherever it is drawn.
namespace art {

enum class Skyline { Hills, Trees, Pines, Roofs, Dunes, Crags, Columns, Towers };
enum class Fringe { Leaves, Rock, Icicles, Stone };
enum class Edge { Hedge, Cliff, Wall, Houses };

struct StageLook {
    Rgb sky_top, sky_low; // the sky's gradient, zenith to horizon
    Rgb cloud; // clouds (or mist in the cave)
    Rgb far; // the far silhouettes (mountains)
    Rgb near; // the near silhouettes
    Rgb fringe; // the overhang across the top of the near layer
    Rgb edge; // the edge of the world behind the ground
    Rgb ground, ground_dark, path; // the walkable band: its tone, its shade and its worn path
    Rgb front; // the dark strip in front of the ground, shared by the field and the back loop
    Rgb accent; // flowers, crystals, banners
    Skyline skyline;
    Fringe fringe_kind;
    Edge edge_kind;
    bool stars; // a night sky
    bool snow; // snow caps and drifts
    double clouds; // 0..1: how many clouds
};

// Stage 0 is the town, 1..8 the quest stages; anything else reads as stage 1.
const StageLook& LookOfStage(int stage);

// A ridge line that repeats every `period` pixels: the height (0..1) at x, made of a few sines
// whose wavelengths divide the period, so the first and last column meet.
double Ridge(double x, double period, uint64_t seed, int waves = 4);

// Fills from the ridge y(x) down to `bottom` across [0, width), one pixel column step at a time.
void RidgePath(cairo_t* cr, double width, double period, uint64_t seed, double top, double amplitude, double bottom,
    int waves = 4);

} // namespace art
