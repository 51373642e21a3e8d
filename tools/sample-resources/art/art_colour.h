#pragma once
#include <cstdint>

// Colours of the drawn set: a ramp of tones per material, shaded from one light for the whole game.
namespace art {

struct Rgb {
    double r = 0, g = 0, b = 0; // 0..1
};

// 0xRRGGBB.
Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);
// Scales the brightness, keeping the hue: below 1 darker, above 1 lighter (towards white).
Rgb Shade(Rgb c, double f);

// The tones of one material. Light faces the light, dark faces away; the outline is darker than
// any of them so that every shape reads against any ground.
struct Ramp {
    Rgb light, mid, dark, outline;
};

// A ramp around a mid tone: the light side leans warm and the dark side cool, as sunlight and
// sky shade do, so that shading reads as light rather than as a dimmer switch.
Ramp MakeRamp(Rgb mid);
Ramp MakeRamp(uint32_t mid_rgb);
// The same material in shadow (the far limbs of a figure): every tone darker, the outline kept.
Ramp Dimmed(const Ramp& ramp, double f = 0.78);

// The one light of the game: it comes from the upper left, so it travels down and right. The
// pair is a unit vector in picture coordinates (y down).
inline constexpr double kLightX = 0.55;
inline constexpr double kLightY = 0.835;

} // namespace art
