#include "platform/audio/synth.h"

#include <gtest/gtest.h>

namespace plat::audio {
namespace {

    TEST(DefaultPrograms, AChannelTakesItsDefaultOnceOnlyWhenItPlaysWithoutAProgram)
    {
        DefaultPrograms defaults;
        // A note with no program chosen since the reset: the default, once.
        EXPECT_TRUE(defaults.take(3));
        EXPECT_FALSE(defaults.take(3));
        // A channel that chose its program first never takes the default.
        defaults.chosen(5);
        EXPECT_FALSE(defaults.take(5));
        // Channels are apart, the drum channel among them.
        EXPECT_TRUE(defaults.take(9));
        // A reset (a song starting) brings every channel back to its default.
        defaults.reset();
        for (int channel = 0; channel < 16; ++channel)
            EXPECT_TRUE(defaults.take(channel)) << channel;
    }

} // namespace
} // namespace plat::audio
