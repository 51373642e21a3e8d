/*
 * Holds deterministic generators and texture painters. Rng and SeedOf mix 64-bit integers so a
 * seed or a name always gives the same numbers. ValueNoise blends hashed lattice values, smoothed
 * between lattice points and summed over octaves. Noise, Stripes and Speckle paint with those
 * values into the current clip. No state is shared between calls, so the output does not depend on
 * call order.
 */
#include "tools/sample-resources/art/art_texture.h"

#include <cmath>

#include "tools/sample-resources/art/art_shapes.h"

namespace art {
namespace {

    uint64_t Mix64(uint64_t z)
    {
        // Two rounds of xor-shift and multiply spread each input bit across the whole 64-bit
        // result.
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    double Lattice(int64_t x, int64_t y, uint64_t seed)
    {
        // The cell's x and y are combined, mixed and then mixed again with the seed, so
        // neighbouring cells and different seeds give unrelated values.
        const uint64_t h
            = Mix64(seed ^ Mix64(static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y)));
        // The top 53 bits over 2^53 give a double in [0, 1).
        return static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
    }

    double Smooth(double t) { return t * t * (3 - 2 * t); }

    double OneOctave(double x, double y, double scale, uint64_t seed, int64_t period)
    {
        const double fx = x / scale, fy = y / scale;
        const double ix = std::floor(fx), iy = std::floor(fy);
        // Smoothstep weights make the blend between lattice values flat at each lattice point, so
        // the cell edges do not show.
        const double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
        auto at = [&](int64_t cx, int64_t cy) {
            if (period > 0)
                cx = ((cx % period) + period) % period;
            return Lattice(cx, cy, seed);
        };
        const auto x0 = static_cast<int64_t>(ix), y0 = static_cast<int64_t>(iy);
        const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
        const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
        return top + (bottom - top) * ty;
    }

} // namespace

uint64_t Rng::Next()
{
    // Each call moves the state by a fixed step before mixing, so the same seed always replays the
    // same sequence.
    state_ += 0x9E3779B97F4A7C15ull;
    return Mix64(state_);
}

double Rng::Uniform(double lo, double hi)
{
    return lo + (hi - lo) * (static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53));
}

// Int(1, 6) takes the value modulo 6 and adds 1.
int Rng::Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

uint64_t SeedOf(const char* name, uint64_t salt)
{
    // The salt enters the starting value, so one name gives a different seed for each salt. Each
    // byte is then xored in and multiplied, and the result is mixed.
    uint64_t h = 1469598103934665603ull ^ salt;
    for (const char* p = name; *p != '\0'; ++p) {
        h ^= static_cast<unsigned char>(*p);
        h *= 1099511628211ull;
    }
    return Mix64(h);
}

double ValueNoise(double x, double y, double scale, uint64_t seed, int octaves, double period_x)
{
    double sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // The period is counted in lattice cells of the current octave: period_x 64 at scale 16
        // gives 4 cells, and at the next octave, scale 8, it gives 8.
        const int64_t period = period_x > 0 ? static_cast<int64_t>(std::lround(period_x / scale)) : 0;
        // Octave seeds are offset by a multiple of 7919 so that the layers differ from each other.
        sum += weight * OneOctave(x, y, scale, seed + static_cast<uint64_t>(o) * 7919, period);
        total += weight;
        weight *= 0.5;
        scale *= 0.5;
    }
    // Dividing by the summed weights keeps the result in [0, 1]: two octaves weigh 1 + 0.5 = 1.5.
    return sum / total;
}

void Noise(cairo_t* cr, double x, double y, double w, double h, double grain, Rgb colour, double alpha, uint64_t seed)
{
    for (double yy = y; yy < y + h; yy += grain) {
        for (double xx = x; xx < x + w; xx += grain) {
            // Each grain-sized square is sampled at its top-left corner with two octaves at four
            // grains a lattice cell. Squaring the value fades the low spots: v 0.5 gives a quarter
            // of `alpha`.
            const double v = ValueNoise(xx, yy, grain * 4, seed, 2);
            SetColour(cr, colour, alpha * v * v);
            cairo_rectangle(cr, xx, yy, grain, grain);
            cairo_fill(cr);
        }
    }
}

void Stripes(cairo_t* cr, double x, double y, double w, double h, double spacing, double width, double angle,
    Rgb colour, double alpha)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_rotate(cr, angle * M_PI / 180.0);
    // Half the diagonal plus one spacing reaches every corner of the box whatever the angle, so
    // the rotated stripes leave no uncovered edge.
    const double reach = std::hypot(w, h) / 2 + spacing;
    SetColour(cr, colour, alpha);
    for (double s = -reach; s <= reach; s += spacing)
        cairo_rectangle(cr, -reach, s - width / 2, 2 * reach, width);
    // All the stripes are filled at once in one colour and alpha, inside the box's clip.
    cairo_fill(cr);
    cairo_restore(cr);
}

void Speckle(cairo_t* cr, double x, double y, double w, double h, int count, double rmin, double rmax, Rgb colour,
    double alpha, uint64_t seed)
{
    Rng rng(seed);
    SetColour(cr, colour, alpha);
    for (int i = 0; i < count; ++i) {
        // The same seed places the same dots on every run.
        const double cx = rng.Uniform(x, x + w), cy = rng.Uniform(y, y + h), r = rng.Uniform(rmin, rmax);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    }
    // One fill covers every dot, so overlapping dots show the union at one alpha instead of
    // darkening each other.
    cairo_fill(cr);
}

} // namespace art
