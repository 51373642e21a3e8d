#pragma once
#include <cairo.h>

#include <cstdint>

#include "tools/sample-resources/art/art_colour.h"

// Surface detail from a seeded generator: the same seed always draws the same marks, so the set
// is the same bytes on every run. The marks stay inside the current clip: clip to a shape first
// (cairo_clip after one of the path functions) to texture only that shape.
namespace art {

// A small, fast, seeded generator (splitmix64). No clock, no global state.
class Rng {
public:
    explicit Rng(uint64_t seed)
        : state_(seed)
    {
    }
    uint64_t Next();
    double Uniform(double lo = 0.0, double hi = 1.0); // [lo, hi)
    int Int(int lo, int hi); // [lo, hi]

private:
    uint64_t state_;
};

// A seed from a name, so that each subject draws its own marks whatever order it is drawn in.
uint64_t SeedOf(const char* name, uint64_t salt = 0);

// Smooth value noise in [0, 1] on a lattice of `scale` pixels; with octaves > 1 finer layers are
// added at half the weight each. Tiles in x with period `period_x` pixels when period_x > 0
// (period_x must then be a multiple of scale).
double ValueNoise(double x, double y, double scale, uint64_t seed, int octaves = 1, double period_x = 0);

// Blotches of `colour` over the rectangle, alpha varying with value noise up to `alpha`.
void Noise(cairo_t* cr, double x, double y, double w, double h, double grain, Rgb colour, double alpha, uint64_t seed);
// Parallel stripes (planks, cloth, rain) at `angle` degrees from horizontal.
void Stripes(cairo_t* cr, double x, double y, double w, double h, double spacing, double width, double angle,
    Rgb colour, double alpha);
// Dots of radius rmin..rmax scattered over the rectangle (gravel, stars, freckles of rust).
void Speckle(cairo_t* cr, double x, double y, double w, double h, int count, double rmin, double rmax, Rgb colour,
    double alpha, uint64_t seed);

} // namespace art
