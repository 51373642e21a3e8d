/*
 * Tests the synthesiser over the recipe table and on small hand-built recipes. Every recipe must
 * have the expected length, hit the common peak, start and end at zero, and be found again by its
 * name. Pitch glides and arpeggio steps are checked by counting zero crossings, and filtered noise
 * is checked by comparing how bright it is. The tests also check that a recipe renders identically
 * twice and that changing only the name changes the noise.
 */
#include "tools/sample-resources/effect_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/sample-resources/effect_recipes.h"

namespace {

using samples::EffectLayer;
using samples::EffectRecipe;
using samples::Filter;
using samples::kEffectRate;
using samples::Wave;

// Sign changes per second over [from_ms, to_ms): the pitch of a plain tone, the brightness of noise.
double crossings_per_second(const std::vector<int16_t>& s, double from_ms, double to_ms)
{
    const size_t a = static_cast<size_t>(from_ms * kEffectRate / 1000),
                 b = static_cast<size_t>(to_ms * kEffectRate / 1000);
    size_t flips = 0;
    // A tone crosses zero twice per period, so a 300 Hz square gives about 600 crossings per
    // second.
    for (size_t i = a + 1; i < b && i < s.size(); ++i)
        flips += (s[i] >= 0) != (s[i - 1] >= 0);
    return static_cast<double>(flips) * 1000 / (to_ms - from_ms);
}

TEST(EffectSynth, EveryRecipePeaksAtMinusThreeDecibelsAndStartsAndEndsSilent)
{
    const auto recipes = samples::EffectRecipes();
    // Ties the test to the table's size, so adding or removing a recipe means changing this count.
    ASSERT_EQ(recipes.size(), 55u);
    for (const EffectRecipe& r : recipes) {
        const auto s = samples::SynthesiseEffect(r);
        double end_ms = 0;
        for (const EffectLayer& l : r.layers)
            end_ms = std::max(end_ms, samples::LayerEnd(l));
        // The same length rule as SynthesiseEffect: the longest layer plus 5 ms, in frames.
        EXPECT_EQ(s.size(), static_cast<size_t>((end_ms + 5) * kEffectRate / 1000)) << r.name;
        int peak = 0;
        for (int16_t v : s)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        // A tolerance of 1 allows for the rounding to whole samples.
        EXPECT_NEAR(peak, samples::kEffectPeak * 32767, 1.0) << r.name;
        EXPECT_EQ(s.front(), 0) << r.name;
        EXPECT_EQ(s.back(), 0) << r.name;
        // The lookup must return the very element of the table, not a copy.
        EXPECT_EQ(samples::FindEffectRecipe(r.name), &r);
    }
    EXPECT_EQ(samples::FindEffectRecipe("kazoo"), nullptr);
}

TEST(EffectSynth, GlidesAndArpeggiosMoveThePitchWhereTheySay)
{
    // Two octaves up over the layer: the end sounds about four times as high as the start.
    const EffectRecipe glide { "glide", { { .wave = Wave::Sine, .freq = 200, .to = 800, .attack = 1, .decay = 400 } } };
    const auto g = samples::SynthesiseEffect(glide);
    // Compares a window near the end with one near the start; 800 / 200 gives 4.
    EXPECT_NEAR(crossings_per_second(g, 380, 400) / crossings_per_second(g, 1, 21), 4.0, 0.6);
    // An octave step after 100 ms, held to the end.
    const EffectRecipe arp { "arp",
        { { .wave = Wave::Square,
            .freq = 300,
            .attack = 1,
            .decay = 50,
            .sustain = 1,
            .hold = 200,
            .steps = "0 12",
            .step = 100 } } };
    const auto a = samples::SynthesiseEffect(arp);
    // Before the 100 ms step the 300 Hz square gives about 600 crossings; after it, the octave
    // gives about 1200.
    EXPECT_NEAR(crossings_per_second(a, 10, 90), 600, 40);
    EXPECT_NEAR(crossings_per_second(a, 110, 240), 1200, 60);
    // A downward step is parsed with its sign.
    const EffectRecipe down { "down",
        { { .wave = Wave::Square,
            .freq = 600,
            .attack = 1,
            .decay = 50,
            .sustain = 1,
            .hold = 200,
            .steps = "0 -12",
            .step = 100 } } };
    // 600 Hz stepped down an octave is 300 Hz, which again gives about 600 crossings per second.
    EXPECT_NEAR(crossings_per_second(samples::SynthesiseEffect(down), 110, 240), 600, 40);
}

TEST(EffectSynth, FiltersShapeNoiseAndTheSameRecipeGivesTheSameSamples)
{
    auto noise = [](Filter f) {
        return EffectRecipe { "noise",
            { { .wave = Wave::Noise, .attack = 1, .decay = 200, .sustain = 1, .filter = f, .cutoff = 1000 } } };
    };
    const auto low = samples::SynthesiseEffect(noise(Filter::LowPass));
    const auto high = samples::SynthesiseEffect(noise(Filter::HighPass));
    // The low-passed noise must cross zero less than a third as often as the high-passed noise.
    EXPECT_LT(crossings_per_second(low, 5, 150) * 3, crossings_per_second(high, 5, 150));
    EXPECT_EQ(samples::SynthesiseEffect(noise(Filter::LowPass)), low);
    // Another name seeds other noise.
    EffectRecipe other = noise(Filter::LowPass);
    other.name = "other noise";
    // Only the name differs, yet the seed and therefore the samples change.
    EXPECT_NE(samples::SynthesiseEffect(other), low);
}

} // namespace
