#include "platform/audio/output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "platform/audio/test_sounds.h"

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

TEST(Output, StartingUpPlayingASongAndReleasingCallIntoSoundOnOneThreadAtATime)
{
    // As a short run of the engine goes: the audio system, the synth prepared on a worker, the
    // device opened on another by the first frames, a song, and the release while the soundfont
    // may still be loading. Under ThreadSanitizer this is where two threads met in SDL's audio: the
    // synth's settings listed its devices while the output started, opened and stopped it.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(acquire_output(true).sink, Sink::Opening);
    Mixer& mixer = shared_mixer();
    mixer.prepare_synth();
    const auto [sink, said] = update_until_opened();
    EXPECT_EQ(sink, Sink::Device) << said;
    std::string error;
    const VoiceId song = mixer.create_midi(parse_midi(test::one_bar_song(), error));
    ASSERT_NE(song, kNoVoice) << error;
    mixer.midi_play(song, 0);
    const uint64_t started = mixer.frames_rendered();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (mixer.frames_rendered() < started + 2048 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(mixer.frames_rendered(), started + 2048); // the device pulls the mixer
    release_output();
    EXPECT_EQ(output_sink(), Sink::Closed);
    // With the device gone, the caller's clock waits for the synth the song needs.
    mixer.advance(512);
    EXPECT_TRUE(mixer.synth_loaded());
    mixer.destroy(song);
}

TEST(Output, ALastReleaseWaitsOnlySoLongForADeviceThatDoesNotOpen)
{
    // SDL's disk driver writing into a named pipe nobody reads: its opening does not return.
    char folder[] = "/tmp/tessaly-output-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string pipe = std::string(folder) + "/sound.raw";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
    ASSERT_EQ(acquire_output(true).sink, Sink::Opening);
    EXPECT_EQ(update_output(), "");
    auto released = std::async(std::launch::async, [] { release_output(); });
    const bool returned = released.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the last release still waits for the device";
    if (returned) {
        EXPECT_EQ(output_sink(), Sink::Closed);
        // Nothing else calls into SDL's audio while the opening is still in it.
        const OutputStatus meanwhile = acquire_output(true);
        EXPECT_EQ(meanwhile.sink, Sink::Null);
        EXPECT_NE(meanwhile.message.find("null sink"), std::string::npos) << meanwhile.message;
        release_output();
    }

    // Once the pipe is read the opening ends, and what it opened is closed.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::atomic<bool> done { false };
    std::thread drain([&] {
        char bytes[4096];
        while (!done)
            if (::read(reader, bytes, sizeof bytes) <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    released.wait();
    // Then the output starts as ever.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("SDL_DISKAUDIOFILE");
    Sink started = Sink::Null;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((started = acquire_output(true).sink) != Sink::Opening && std::chrono::steady_clock::now() < give_up) {
        release_output();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(started, Sink::Opening);
    EXPECT_EQ(update_until_opened().first, Sink::Device);
    release_output();
    EXPECT_EQ(output_sink(), Sink::Closed);
    done = true;
    drain.join();
    ::close(reader);
    ::unlink(pipe.c_str());
    ::rmdir(folder);
}
