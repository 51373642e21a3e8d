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

    TEST(DefaultPrograms, ASongPlaysTheDefaultOnlyWhereItSoundsANoteBeforeChoosingAProgram)
    {
        auto channel = [](int32_t time, uint8_t status, uint8_t data1, uint8_t data2) {
            MidiEvent e;
            e.time = time;
            e.status = status;
            e.data1 = data1;
            e.data2 = data2;
            return e;
        };
        MidiSong song;
        song.events = {
            channel(0, 0xB0, 7, 100), // a controller chooses nothing
            channel(0, 0xC0, 33, 0), // channel 0 chooses its program...
            channel(10, 0x90, 60, 90), // ...before its first note
            channel(10, 0x91, 60, 0), // channel 1: a note-on of velocity 0 is a note-off
            channel(20, 0x91, 64, 90), // then a real note, with no program: the default
            channel(20, 0x99, 36, 100), // the drum channel sounds its default kit
            channel(30, 0xC9, 16, 0), // a later change no longer matters
            channel(40, 0xC2, 5, 0), // channel 2 only ever chooses
            channel(50, 0x92, 60, 90),
        };
        const std::array<bool, 16> played = DefaultPrograms::played_by_default(song);
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(played[size_t(c)], c == 1 || c == 9) << c;
    }

} // namespace
} // namespace plat::audio
