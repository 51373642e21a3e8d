#include "platform/audio/output.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plat::audio;

TEST(Output, NullSinkIsSharedByItsUsersAndClosesWithTheLast)
{
    EXPECT_EQ(output_sink(), Sink::Closed);
    const OutputStatus first = acquire_output(false);
    EXPECT_EQ(first.sink, Sink::Null);
    EXPECT_FALSE(first.message.empty());
    EXPECT_EQ(acquire_output(false).sink, Sink::Null);
    release_output();
    EXPECT_EQ(output_sink(), Sink::Null);
    const uint64_t before = shared_mixer().frames_rendered();
    shared_mixer().advance_ms(10);
    EXPECT_EQ(shared_mixer().frames_rendered(), before + 441);
    release_output();
    EXPECT_EQ(output_sink(), Sink::Closed);
    release_output(); // one release too many is harmless
    EXPECT_EQ(output_sink(), Sink::Closed);
}

TEST(Output, DeviceThatCannotOpenFallsBackToTheNullSink)
{
    // A driver name that does not exist: SDL cannot open anything, the sound goes nowhere.
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const OutputStatus status = acquire_output(true);
    EXPECT_EQ(status.sink, Sink::Null);
    EXPECT_NE(status.message.find("null sink"), std::string::npos) << status.message;
    release_output();
    EXPECT_EQ(output_sink(), Sink::Closed);
}

TEST(Output, DummyDeviceOpensAndCloses)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const OutputStatus status = acquire_output(true);
    EXPECT_EQ(status.sink, Sink::Device) << status.message;
    EXPECT_EQ(output_device_name(), "dummy");
    release_output();
    EXPECT_EQ(output_sink(), Sink::Closed);
}
