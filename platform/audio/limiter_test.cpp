#include "platform/audio/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/audio/mixer.h"

using namespace plat::audio;

namespace {

double to_db(double level) { return 20 * std::log10(level); }

// Interleaved stereo: a sine of `hz` at `level` on the left, the same a fifth up on the right.
std::vector<float> tone(double hz, double level, size_t frames)
{
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kMixRate;
        out[2 * i] = static_cast<float>(level * std::sin(2 * std::numbers::pi * hz * t));
        out[2 * i + 1] = static_cast<float>(level * std::sin(2 * std::numbers::pi * hz * 1.5 * t));
    }
    return out;
}

std::vector<float> join(std::vector<float> a, const std::vector<float>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The limiter's gain after every frame of `signal`, which it turns down in place.
std::vector<float> gains(Limiter& limiter, std::vector<float>& signal)
{
    std::vector<float> g;
    for (size_t i = 0; i < signal.size() / 2; ++i) {
        limiter.process(signal.data() + 2 * i, 1);
        g.push_back(limiter.gain());
    }
    return g;
}

constexpr size_t kMs = kMixRate / 1000;

TEST(Limiter, LeavesAMixUnderTheCeilingExactlyAsItIs)
{
    Limiter limiter(kMixRate);
    const std::vector<float> quiet = tone(440, 0.88, 100 * kMs);
    std::vector<float> out = quiet;
    limiter.process(out.data(), out.size() / 2);
    EXPECT_EQ(std::memcmp(out.data(), quiet.data(), out.size() * sizeof(float)), 0);
    EXPECT_EQ(limiter.take_lowest_gain(), 1.0f);
}

// The mix's own ceiling and the effects' lower one alike.
TEST(Limiter, HoldsEveryPileUpUnderTheCeiling)
{
    struct Case {
        double hz, level;
    };
    for (const float ceiling : { kLimiterCeiling, kEffectsCeiling }) {
        for (const Case c : { Case { 55, 1.2 }, Case { 440, 2.0 }, Case { 3000, 6.0 }, Case { 440, 40.0 } }) {
            Limiter limiter(kMixRate, ceiling);
            std::vector<float> out = join(tone(c.hz, 0.3, 10 * kMs), tone(c.hz, c.level, 300 * kMs));
            limiter.process(out.data(), out.size() / 2);
            float peak = 0;
            for (const float s : out)
                peak = std::max(peak, std::fabs(s));
            EXPECT_LE(peak, ceiling * 1.000001f) << c.hz << " Hz at " << c.level << " under " << ceiling;
            EXPECT_GT(peak, ceiling * 0.99f) << c.hz << " Hz at " << c.level << ": turned down too far";
            EXPECT_NEAR(to_db(limiter.take_lowest_gain()), to_db(ceiling / c.level), 0.05);
        }
    }
}

// A held loud note is turned down once and stays there: the gain does not rise between its peaks
// (the wobble would be heard as a buzz on low notes).
TEST(Limiter, AHeldLoudNoteKeepsOneGain)
{
    for (const double hz : { 50.0, 110.0, 880.0 }) {
        Limiter limiter(kMixRate);
        std::vector<float> signal = tone(hz, 2 * kLimiterCeiling, 500 * kMs);
        const std::vector<float> g = gains(limiter, signal);
        const auto [low, high] = std::minmax_element(g.begin() + 40 * kMs, g.end());
        EXPECT_LT(to_db(*high) - to_db(*low), 0.1) << hz << " Hz";
    }
}

// After a pile-up the level comes back within a couple of tenths of a second, smoothly: no step
// in the gain larger than a few hundredths of a decibel, and all the way to unity, where the mix
// is again untouched.
TEST(Limiter, ComesBackSmoothlyWithinATenthToAFifthOfASecond)
{
    Limiter limiter(kMixRate);
    const size_t loud = 100 * kMs;
    std::vector<float> signal = join(tone(220, 2 * kLimiterCeiling, loud), tone(220, 0.3, 400 * kMs));
    const std::vector<float> g = gains(limiter, signal);
    EXPECT_NEAR(to_db(g[loud - 1]), -6.02, 0.05);
    EXPECT_LT(to_db(g[loud + 50 * kMs]), -1.0) << "back too soon: the level would jump up";
    EXPECT_GT(to_db(g[loud + 200 * kMs]), -0.1) << "the mix stays sunk after the pile-up";
    EXPECT_EQ(g.back(), 1.0f);
    for (size_t i = loud + 1; i < g.size(); ++i)
        ASSERT_LT(std::fabs(to_db(g[i]) - to_db(g[i - 1])), 0.02) << "a step at frame " << i;
    // Back at unity, the quiet tone comes out as it went in.
    const std::vector<float> after = tone(220, 0.3, 400 * kMs);
    EXPECT_EQ(signal[signal.size() - 2], after[after.size() - 2]);
}

} // namespace
