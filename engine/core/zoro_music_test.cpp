/*
 * Tests the music module against its song clock, with time counted in output samples through Run.
 * Positions and repeats left are checked part way through passes of a one-bar song, so each
 * expected value can be worked out from the seconds run.
 */
#include "engine/core/sound_test_support.h"

namespace {

using namespace soundtest;

class ZoroMusicTest : public SoundTest { };

// 768 ticks to the quarter note at 120 bpm: 1536 music ticks a second.
constexpr size_t kSecond = 44100;
constexpr int32_t kBar = 3072; // the one-bar song's length, two seconds

TEST_F(ZoroMusicTest, LengthRepeatsAndIsPlayFollowTheSongClock)
{
    const Bytes song = audio::test::one_bar_song();
    const uint32_t h = ZoroMusic_CreateFromMemory(song.data(), static_cast<uint32_t>(song.size()), 1);
    ASSERT_NE(h, kZoroMusicNone);
    EXPECT_EQ(Mixer().midi_length(ZoroMusic_GetVoice(h)), kBar);
    int32_t position = -1;
    uint32_t repeats = 99;
    // A fresh song is not playing, even though it already has a length.
    EXPECT_FALSE(ZoroMusic_IsPlay(h, &position, &repeats)); // never played

    ZoroMusic_Play(h, 0);
    Run(kSecond);
    EXPECT_TRUE(ZoroMusic_IsPlay(h, &position, &repeats));
    // One second is 1536 ticks, half of the 3072-tick bar.
    EXPECT_EQ(position, kBar / 2);
    EXPECT_EQ(repeats, 0u);
    Run(kSecond + 100);
    // Past two seconds the single pass is over, and the position stays at the bar's end.
    EXPECT_FALSE(ZoroMusic_IsPlay(h, &position, nullptr));
    EXPECT_EQ(position, kBar);

    // Two repeats: three passes of the bar.
    ZoroMusic_Play(h, 2);
    // Three seconds is one and a half bars, so the second pass is half done with one repeat left.
    Run(3 * kSecond);
    EXPECT_TRUE(ZoroMusic_IsPlay(h, &position, &repeats));
    EXPECT_EQ(position, kBar / 2);
    EXPECT_EQ(repeats, 1u);
    // Five seconds in, the third and last pass is half done.
    Run(2 * kSecond);
    EXPECT_TRUE(ZoroMusic_IsPlay(h, &position, &repeats));
    EXPECT_EQ(position, kBar / 2);
    EXPECT_EQ(repeats, 0u);
    // Seven seconds is past the six that three passes take, so the song has ended at the bar's
    // end.
    Run(2 * kSecond);
    EXPECT_FALSE(ZoroMusic_IsPlay(h, &position, &repeats));
    EXPECT_EQ(position, kBar);

    // Play while sounding starts over; Stop ends it.
    ZoroMusic_Play(h, 0);
    Run(kSecond / 2);
    // A Play while the song sounds rewinds it to 0 at once.
    ZoroMusic_Play(h, 0);
    EXPECT_TRUE(ZoroMusic_IsPlay(h, &position, nullptr));
    EXPECT_EQ(position, 0);
    ZoroMusic_Stop(h);
    EXPECT_FALSE(ZoroMusic_IsPlay(h, nullptr, nullptr));
}

TEST_F(ZoroMusicTest, InfiniteRepeatsNeverEnd)
{
    const Bytes song = audio::test::one_bar_song();
    const uint32_t h = ZoroMusic_CreateFromMemory(song.data(), static_cast<uint32_t>(song.size()), 1);
    ZoroMusic_Play(h, kZoroMusicRepeatInfinite);
    // Eleven seconds is five and a half bars, and with infinite repeats the count left stays
    // kZoroMusicRepeatInfinite.
    Run(11 * kSecond);
    int32_t position = 0;
    uint32_t repeats = 0;
    EXPECT_TRUE(ZoroMusic_IsPlay(h, &position, &repeats));
    EXPECT_EQ(position, kBar / 2);
    EXPECT_EQ(repeats, kZoroMusicRepeatInfinite);
}

TEST_F(ZoroMusicTest, TheCallersBufferStaysTheCallers)
{
    Bytes song = audio::test::one_bar_song();
    const Bytes copy = song;
    const uint32_t h = ZoroMusic_CreateFromMemory(song.data(), static_cast<uint32_t>(song.size()), 1);
    ASSERT_NE(h, kZoroMusicNone);
    ZoroMusic_Release(h);
    // Releasing the music must leave the caller's bytes unchanged.
    EXPECT_EQ(song, copy);
    // A failed create touches the buffer no more than a good one.
    Bytes bad = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1 };
    // These 12 bytes fail to parse, and the failure is logged.
    EXPECT_EQ(ZoroMusic_CreateFromMemory(bad.data(), static_cast<uint32_t>(bad.size()), 1), kZoroMusicNone);
    EXPECT_TRUE(LogHas("MIDIファイルの読み込みに失敗"));
    EXPECT_EQ(bad.size(), 12u);
    // A null pointer with a non-zero size is refused.
    EXPECT_EQ(ZoroMusic_CreateFromMemory(nullptr, 10, 1), kZoroMusicNone);
}

TEST_F(ZoroMusicTest, FilesLoadThroughTheFileSystem)
{
    WritePack("data.bin", { { "resource\\BGM\\title.mid", audio::test::one_bar_song() } });
    Write("bad.mid", { 1, 2, 3 });
    // The packed entry is found under a name in a different case, so the lookup ignores case.
    const uint32_t h = ZoroMusic_CreateFromMidi("resource\\bgm\\TITLE.MID", 1);
    ASSERT_NE(h, kZoroMusicNone);
    EXPECT_EQ(ZoroMusic_CreateFromMidi("missing.mid", 1), kZoroMusicNone);
    EXPECT_TRUE(LogHas("ファイルの読み込みに失敗しました"));
    // The three-byte loose file loads but does not parse.
    EXPECT_EQ(ZoroMusic_CreateFromMidi("bad.mid", 1), kZoroMusicNone);
    ZoroMusic_SetVolume(h, 70.0f);
    // A volume of 70 percent becomes -900 through ZoroSound_Attenuation.
    EXPECT_EQ(Mixer().volume(ZoroMusic_GetVoice(h)), -900);
}

TEST_F(ZoroMusicTest, TableHolds256Musics)
{
    const Bytes song = audio::test::one_bar_song();
    for (uint32_t i = 0; i < kZoroMusicSlotCount; ++i)
        ASSERT_EQ(ZoroMusic_CreateFromMemory(song.data(), static_cast<uint32_t>(song.size()), 1), i);
    EXPECT_EQ(ZoroMusic_CreateFromMemory(song.data(), static_cast<uint32_t>(song.size()), 1), kZoroMusicNone);
    EXPECT_TRUE(LogHas("空きミュージックが見つかりませんでした"));
    // With the table full, none and out-of-range handles must still do nothing.
    for (const uint32_t bad : { kZoroMusicNone, kZoroMusicSlotCount, 0xFFFFFFFEu }) {
        ZoroMusic_Play(bad, 1);
        ZoroMusic_Stop(bad);
        ZoroMusic_SetVolume(bad, 1.0f);
        EXPECT_FALSE(ZoroMusic_IsPlay(bad, nullptr, nullptr));
        ZoroMusic_Release(bad);
    }
}

} // namespace
