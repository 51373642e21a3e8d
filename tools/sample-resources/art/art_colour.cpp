/*
 * Colour arithmetic on 0..1 channels: Hex unpacks a packed value, Mix and Shade blend, and
 * MakeRamp derives a material's four tones from its mid tone by shading each and tinting it
 * towards a warm or a cool colour.
 */
#include "tools/sample-resources/art/art_colour.h"

#include <algorithm>

namespace art {

Rgb Hex(uint32_t rgb) { return { ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0 }; }

Rgb Mix(Rgb a, Rgb b, double t) { return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t }; }

Rgb Shade(Rgb c, double f)
{
    if (f <= 1.0)
        return { c.r * f, c.g * f, c.b * f };
    // Above 1, f - 1 is the share of white, capped at 1: f = 1.28 moves the colour 28% of the way
    // to white.
    return Mix(c, { 1, 1, 1 }, std::min(1.0, f - 1.0));
}

Ramp MakeRamp(Rgb mid)
{
    const Rgb warm { 1.0, 0.93, 0.78 }, cool { 0.16, 0.14, 0.32 };
    Ramp ramp;
    ramp.mid = mid;
    ramp.light = Mix(Shade(mid, 1.28), warm, 0.12);
    ramp.dark = Mix(Shade(mid, 0.62), cool, 0.18);
    ramp.outline = Mix(Shade(mid, 0.26), cool, 0.35);
    return ramp;
}

Ramp MakeRamp(uint32_t mid_rgb) { return MakeRamp(Hex(mid_rgb)); }

Ramp Dimmed(const Ramp& ramp, double f)
{
    return { Shade(ramp.light, f), Shade(ramp.mid, f), Shade(ramp.dark, f), ramp.outline };
}

} // namespace art
