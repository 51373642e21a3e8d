#include "platform/audio/output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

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

namespace {

// Updates the output as the engine does every frame until the opening has ended; what
// update_output said, and the sink it left.
std::pair<Sink, std::string> update_until_opened()
{
    std::string said;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < give_up) {
        said += update_output();
        if (output_sink() != Sink::Opening)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    said += update_output();
    return { output_sink(), said };
}

} // namespace

TEST(Output, AnAudioSystemThatCannotStartGivesTheNullSinkAtOnce)
{
    // A driver name that does not exist: SDL cannot start anything, the sound goes nowhere.
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const OutputStatus status = acquire_output(true);
    EXPECT_EQ(status.sink, Sink::Null);
    EXPECT_NE(status.message.find("null sink"), std::string::npos) << status.message;
    EXPECT_EQ(update_output(), "");
    release_output();
    EXPECT_EQ(output_sink(), Sink::Closed);
}

TEST(Output, TheDeviceOpensOnAWorkerBegunByTheFirstUpdateAndNothingRunsMeanwhile)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const OutputStatus status = acquire_output(true);
    EXPECT_EQ(status.sink, Sink::Opening);
    EXPECT_TRUE(status.message.empty()) << status.message;
    // Until the first update the device is not even asked for: nothing pulls the mixer.
    const uint64_t before = shared_mixer().frames_rendered();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(output_sink(), Sink::Opening);
    EXPECT_EQ(shared_mixer().frames_rendered(), before);
    const auto [sink, said] = update_until_opened();
    EXPECT_EQ(sink, Sink::Device);
    EXPECT_EQ(said, "");
    EXPECT_EQ(output_device_name(), "dummy");
    release_output();
    EXPECT_EQ(output_sink(), Sink::Closed);
}

TEST(Output, ADeviceThatCannotOpenGivesTheNullSinkAndSaysWhyOnce)
{
    // The disk driver starts, but its file cannot be made.
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/sound.raw", 1);
    EXPECT_EQ(acquire_output(true).sink, Sink::Opening);
    const auto [sink, said] = update_until_opened();
    EXPECT_EQ(sink, Sink::Null);
    EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
    EXPECT_NE(said.find("null sink"), std::string::npos) << said;
    EXPECT_EQ(update_output(), ""); // said once
    // From then on the caller's clock runs the mixer.
    const uint64_t before = shared_mixer().frames_rendered();
    shared_mixer().advance_ms(10);
    EXPECT_EQ(shared_mixer().frames_rendered(), before + 441);
    release_output();
    EXPECT_EQ(output_sink(), Sink::Closed);
    ::unsetenv("SDL_DISKAUDIOFILE");
}

TEST(Output, ALastReleaseWhileTheDeviceOpensWaitsForItAndClosesIt)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(acquire_output(true).sink, Sink::Opening);
        (void)update_output();
        release_output();
        EXPECT_EQ(output_sink(), Sink::Closed);
        EXPECT_EQ(output_device_name(), "");
    }
}
