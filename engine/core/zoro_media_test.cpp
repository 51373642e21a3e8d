/*
 * Tests for the media module, which plays audio files through mixer voices and reports a play as
 * ended only once ZoroMedia_OnGraphEvent has run. Each test writes its files through the SoundTest
 * fixture and creates a handle from a name. It then moves the mixer by sample count with Run, or
 * by the frame clock with AudioOutputUpdate. Completion takes two steps: the mixer reaching the
 * end raises an event, and IsPlay turns false only when that event is handled, either directly or
 * through a window's message queue. Packed entries play from a temporary copy whose life follows
 * the handle, while loose files play where they lie.
 */
#include "engine/core/audio_output.h"
#include "engine/core/mci_track.h"
#include "engine/core/sound_test_support.h"
#include "platform/window/window.h"

#include <filesystem>

namespace {

using namespace soundtest;

class ZoroMediaTest : public SoundTest { };

TEST_F(ZoroMediaTest, NonLoopingMediaStopsAndRewindsOnCompletion)
{
    // The file is written as bgm/a.wav and opened as BGM\\a.wav, so the success asserted next
    // shows that lookup accepts backslashes and a different case.
    Write("bgm/a.wav", ToneWav(4410));
    const uint32_t h = ZoroMedia_CreateFromAudio("BGM\\a.wav");
    ASSERT_NE(h, kZoroMediaNone);
    EXPECT_FALSE(ZoroMedia_IsPlay(h));
    ZoroMedia_Play(h, false);
    EXPECT_TRUE(ZoroMedia_IsPlay(h));
    // The 4410 samples of tone plus 100 more carry the voice past its end.
    Run(4410 + 100);
    // The flag follows the event message, handled on the main thread.
    EXPECT_TRUE(ZoroMedia_IsPlay(h));
    ZoroMedia_OnGraphEvent();
    EXPECT_FALSE(ZoroMedia_IsPlay(h));
    // Once its completion is handled, a non-looping voice is left rewound to 0, so the next Play
    // starts from the beginning.
    EXPECT_EQ(Mixer().position(ZoroMedia_GetVoice(h)), 0u);
}

TEST_F(ZoroMediaTest, LoopingMediaKeepsPlayingAcrossCompletions)
{
    Write("a.wav", ToneWav(4410));
    const uint32_t h = ZoroMedia_CreateFromAudio("a.wav");
    ASSERT_NE(h, kZoroMediaNone);
    ZoroMedia_Play(h, true);
    // Each pass runs one full length of the tone and then handles the event, and a looping voice
    // must still be sounding after every pass.
    for (int i = 0; i < 3; ++i) {
        Run(4410);
        ZoroMedia_OnGraphEvent();
        EXPECT_TRUE(ZoroMedia_IsPlay(h));
        EXPECT_TRUE(Mixer().is_playing(ZoroMedia_GetVoice(h)));
    }
    // Stop, then Play starts from 0.
    ZoroMedia_Stop(h);
    EXPECT_FALSE(ZoroMedia_IsPlay(h));
    EXPECT_EQ(Mixer().position(ZoroMedia_GetVoice(h)), 0u);
    ZoroMedia_Play(h, false);
    EXPECT_EQ(Mixer().position(ZoroMedia_GetVoice(h)), 0u);
}

TEST_F(ZoroMediaTest, TheFrameUpdateDeliversCompletionsByTheClock)
{
    Write("a.wav", ToneWav(4410)); // 100 ms
    const uint32_t h = ZoroMedia_CreateFromAudio("a.wav");
    ASSERT_NE(h, kZoroMediaNone);
    // The test expects the null sink, under which the voice only moves as AudioOutputUpdate sees
    // the clock advance.
    ASSERT_EQ(audio::output_sink(), audio::Sink::Null);
    AudioOutputUpdate();
    ZoroMedia_Play(h, false);
    for (int frame = 0; frame < 5; ++frame) {
        plat::clock::advance_ms(16.0);
        AudioOutputUpdate();
    }
    // Five 16 ms frames make 80 ms, short of the 100 ms tone, so it is still playing.
    EXPECT_TRUE(ZoroMedia_IsPlay(h));
    for (int frame = 0; frame < 3; ++frame) {
        plat::clock::advance_ms(16.0);
        AudioOutputUpdate();
    }
    // Three more frames bring the total to 128 ms, past the end, and the updates both moved the
    // voice and delivered its completion.
    EXPECT_FALSE(ZoroMedia_IsPlay(h));
}

// Window procedure for the queue test: the media event message is handed to
// ZoroMedia_OnGraphEvent, and every other message goes to the default procedure.
intptr_t MediaEventProc(plat::window::Handle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (message == kZoroMediaEventMessage) {
        ZoroMedia_OnGraphEvent();
        return 0;
    }
    return plat::window::default_window_proc(window, message, wparam, lparam);
}

TEST_F(ZoroMediaTest, WithAWindowTheCompletionComesThroughItsQueue)
{
    namespace w = plat::window;
    // The queue is emptied before and after, so messages from other tests neither reach this
    // window nor outlast it.
    w::reset_queue();
    w::CreateParams params;
    params.proc = MediaEventProc;
    ASSERT_NE(w::create(params), nullptr);
    // The 441 samples make a 10 ms tone, so Run(1000) below goes well past its end.
    Write("a.wav", ToneWav(441));
    const uint32_t h = ZoroMedia_CreateFromAudio("a.wav");
    ZoroMedia_Play(h, false);
    Run(1000);
    AudioOutputUpdate();
    EXPECT_TRUE(ZoroMedia_IsPlay(h)); // posted, not yet handled
    bool seen = false;
    w::Message message;
    // Pumping the queue dispatches each message to MediaEventProc, and the completion must be
    // among them.
    while (w::peek_message(message)) {
        seen = seen || message.message == kZoroMediaEventMessage;
        w::dispatch_message(message);
    }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(ZoroMedia_IsPlay(h));
    w::destroy(w::current());
    w::reset_queue();
}

TEST_F(ZoroMediaTest, StopDropsACompletionThatCameBeforeIt)
{
    Write("a.wav", ToneWav(441));
    const uint32_t h = ZoroMedia_CreateFromAudio("a.wav");
    ZoroMedia_Play(h, false);
    Run(1000);
    // Because the voice is played again before the earlier completion is handled, that completion
    // must not end the new play.
    ZoroMedia_Play(h, false); // played again before the event arrived
    ZoroMedia_OnGraphEvent();
    EXPECT_TRUE(ZoroMedia_IsPlay(h));
}

TEST_F(ZoroMediaTest, PackedMediaPlaysFromATemporaryCopyThatGoesWithIt)
{
    // The pack holds two entries: one at the top level and one under backslash-separated folders.
    WritePack("data.bin",
        { { "title.wav", ToneWav(1000) }, { "resource\\BGM\\stage01.mp3", audio::test::make_silent_mp3(4) } });
    const uint32_t a = ZoroMedia_CreateFromAudio("title.wav");
    ASSERT_NE(a, kZoroMediaNone);
    const std::string path = ZoroMedia_GetPath(a);
    const std::filesystem::path file(path);
    // The copy lies directly in the private temp folder, and its name ends with an underscore and
    // the entry's own name.
    EXPECT_EQ(file.parent_path().string(), plat::os::private_temp_dir());
    EXPECT_TRUE(file.filename().string().ends_with("_title.wav")) << path;
    EXPECT_TRUE(std::filesystem::exists(file));

    // A name with folder parts plays as well.
    const uint32_t b = ZoroMedia_CreateFromAudio("resource\\BGM\\stage01.mp3");
    ASSERT_NE(b, kZoroMediaNone);
    const std::filesystem::path fileB(ZoroMedia_GetPath(b));
    EXPECT_TRUE(fileB.filename().string().ends_with("_stage01.mp3"));
    ZoroMedia_Play(b, false);
    // make_silent_mp3(4) is taken as four frames of 1152 samples, and 100 more samples carry the
    // voice past its end.
    Run(1152 * 4 + 100);
    ZoroMedia_OnGraphEvent();
    EXPECT_FALSE(ZoroMedia_IsPlay(b));

    ZoroMedia_Release(a);
    // Releasing the handle deletes its temporary copy.
    EXPECT_FALSE(std::filesystem::exists(file));
    ZoroMedia_Finalize(); // the finaliser deletes what is left
    EXPECT_FALSE(std::filesystem::exists(fileB));
    // Finalize leaves the module stopped, so it is started again for what follows in the fixture.
    ASSERT_TRUE(ZoroMedia_Initialize());
}

TEST_F(ZoroMediaTest, LooseFilesPlayInPlace)
{
    Write("music/b.mp3", audio::test::make_silent_mp3(2));
    const uint32_t h = ZoroMedia_CreateFromAudio("music\\b.mp3");
    ASSERT_NE(h, kZoroMediaNone);
    EXPECT_EQ(std::filesystem::path(ZoroMedia_GetPath(h)).filename(), "b.mp3");
}

TEST_F(ZoroMediaTest, AnythingButAudioIsRefused)
{
    // Each buffer starts like a different non-audio format, and the last is saved under an .mp3
    // name; every one is padded to 512 bytes.
    Bytes avi = { 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' ' };
    avi.resize(512, 0);
    Bytes mp4 = { 0, 0, 0, 24, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm' };
    mp4.resize(512, 0);
    Bytes png = { 0x89, 'P', 'N', 'G', 13, 10, 26, 10 };
    png.resize(512, 0x55);
    Write("movie.avi", avi);
    Write("movie.mp4", mp4);
    Write("picture.mp3", png);
    WritePack("data.bin", { { "packed.avi", avi } });

    EXPECT_EQ(ZoroMedia_CreateFromAudio("movie.avi"), kZoroMediaNone);
    EXPECT_EQ(ZoroMedia_CreateFromAudio("movie.mp4"), kZoroMediaNone);
    EXPECT_TRUE(LogHas("所有者ウィンドウの設定に失敗"));
    EXPECT_EQ(ZoroMedia_CreateFromAudio("picture.mp3"), kZoroMediaNone);
    // A name that exists neither loose nor packed is refused once the read fails.
    EXPECT_EQ(ZoroMedia_CreateFromAudio("missing.wav"), kZoroMediaNone);
    EXPECT_TRUE(LogHas("ファイル読み込みに失敗"));
    // A refused packed file leaves no temporary copy behind.
    EXPECT_EQ(ZoroMedia_CreateFromAudio("packed.avi"), kZoroMediaNone);
    const std::string temp = plat::os::private_temp_dir();
    // The temp folder is scanned for any name ending in packed.avi.
    for (const auto& entry : std::filesystem::directory_iterator(temp))
        EXPECT_FALSE(entry.path().filename().string().ends_with("packed.avi")) << entry.path();
    // Every failure gave its slot back.
    Write("a.wav", ToneWav(10));
    // Handle 0 being handed out again shows that each refused create returned its slot.
    EXPECT_EQ(ZoroMedia_CreateFromAudio("a.wav"), 0u);
}

TEST_F(ZoroMediaTest, HandlesOutsideTheTableAreIgnored)
{
    // The list covers none, the first index past the table and a value near the maximum, plus 0
    // while no slot is live, and every call must do nothing.
    for (const uint32_t bad : { kZoroMediaNone, kZoroMediaSlotCount, 0xFFFFFFFEu, 0u }) {
        ZoroMedia_Play(bad, true);
        ZoroMedia_SetVolume(bad, 10.0f);
        ZoroMedia_Stop(bad);
        EXPECT_FALSE(ZoroMedia_IsPlay(bad));
        ZoroMedia_Release(bad);
    }
    Write("a.wav", ToneWav(10));
    const uint32_t h = ZoroMedia_CreateFromAudio("a.wav");
    ZoroMedia_SetVolume(h, 70.0f);
    // A volume of 70 percent must reach the voice as -900, the same value the music test expects.
    EXPECT_EQ(Mixer().volume(ZoroMedia_GetVoice(h)), -900);
}

TEST(MciTrack, NoDeviceEverOpens)
{
    // Since no MCI device ever opens, play and notify report false, and close does no harm either
    // before or after.
    EXPECT_FALSE(MciPlay(1, 2, true));
    EXPECT_FALSE(MciOnNotify(1, 0));
    MciClose();
    EXPECT_FALSE(MciPlay(1, 1, false));
}

} // namespace
