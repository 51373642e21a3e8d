/*
 * Drives the sound module only through its public calls, against the file system, mixer and
 * decoder library that the SoundTest fixture from the support header prepares around each test.
 * The three fixtures differ only in how the decoder library looks when the module starts: present,
 * turned off through DecoderEnabled, or missing one entry point. Most tests write a WAV or Ogg
 * file (or a pack), create a sound from it, advance the mixer with Run and then read the voice's
 * volume, position and playing state. Many of them loop over both the engine's WAV path and the
 * decoder path. The free-standing TESTs cover the percent curve, the WAV parser and calls made
 * before the module is started.
 */
#include "engine/core/sound_test_support.h"
#include "platform/audio/oggdec_library.h"

#include <cmath>
#include <limits>

namespace {

using namespace soundtest;

class ZoroSoundTest : public SoundTest { };

class ZoroSoundNoDecoderTest : public SoundTest {
    // With the decoder turned off, the module starts with only the engine's WAV path, whatever
    // useDecoder asks for.
    bool DecoderEnabled() const override { return false; }
};

// The decoder library without one of its five entry points.
class ZoroSoundIncompleteDecoderTest : public SoundTest {
protected:
    // The entry is hidden before the base SetUp starts the module, because the decoder library is
    // bound only when the module starts.
    void SetUp() override
    {
        audio::oggdec_hide_entry("OggDec_CreateInstanceFromMemory");
        SoundTest::SetUp();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, after the base teardown.
        SoundTest::TearDown();
        audio::oggdec_hide_entry("");
    }
};

// Worked values of -(100 - p)^2: 70 gives -(30^2) = -900, 50 gives -2500 and 1 gives -9801. 100
// and anything above it, +infinity included, gives 0. Zero, negatives, NaN and -infinity all give
// -10000. Fractions truncate toward zero: 99.5 gives -0.25, which becomes 0.
TEST(ZoroSoundAttenuation, PercentCurve)
{
    const struct {
        float percent;
        int32_t attenuation;
    } cases[] = {
        { 100.0f, 0 },
        { 150.0f, 0 },
        { 70.0f, -900 },
        { 50.0f, -2500 },
        { 1.0f, -9801 },
        { 0.0f, -10000 },
        { -5.0f, -10000 },
        { 99.5f, 0 }, // -0.25 truncates to 0
        { 90.5f, -90 }, // -90.25 truncates toward 0
        { std::numeric_limits<float>::quiet_NaN(), -10000 },
        { std::numeric_limits<float>::infinity(), 0 },
        { -std::numeric_limits<float>::infinity(), -10000 },
    };
    // Streaming the percent makes a failing row name its input.
    for (const auto& c : cases)
        EXPECT_EQ(ZoroSound_Attenuation(c.percent), c.attenuation) << c.percent;
}

TEST_F(ZoroSoundTest, VolumeReachesTheVoice)
{
    Write("a.wav", ToneWav(1000));
    // The same checks run once on the engine's WAV path and once through the decoder, and each
    // path must report which one it took.
    for (const bool decoder : { false, true }) {
        const uint32_t h = ZoroSound_CreateFromFile("a.wav", 0, decoder);
        ASSERT_NE(h, kZoroSoundNone);
        EXPECT_EQ(ZoroSound_UsesDecoder(h), decoder);
        const audio::VoiceId voice = ZoroSound_GetVoice(h);
        // Both paths create their voice at full volume, which is attenuation 0.
        EXPECT_EQ(Mixer().volume(voice), 0);
        ZoroSound_SetVolume(h, 70.0f);
        EXPECT_EQ(Mixer().volume(voice), -900);
        ZoroSound_SetVolume(h, -5.0f);
        EXPECT_EQ(Mixer().volume(voice), -10000);
        ZoroSound_Release(h);
        // Release must destroy the mixer voice, not just forget the handle.
        EXPECT_FALSE(Mixer().exists(voice));
    }
}

TEST_F(ZoroSoundTest, PlayAfterStopStartsFromTheBeginning)
{
    // The tone is 44100 samples long, so Run(4410) stops about a tenth of the way in. The check
    // allows 4000 or more rather than an exact position.
    Write("a.wav", ToneWav(44100));
    for (const bool decoder : { false, true }) {
        const uint32_t h = ZoroSound_CreateFromFile("a.wav", 0, decoder);
        ASSERT_NE(h, kZoroSoundNone);
        const audio::VoiceId voice = ZoroSound_GetVoice(h);
        ZoroSound_Play(h, false, 0);
        Run(4410);
        EXPECT_TRUE(ZoroSound_IsPlay(h));
        EXPECT_GE(Mixer().position(voice), 4000u);
        ZoroSound_Stop(h);
        EXPECT_FALSE(ZoroSound_IsPlay(h));
        // Stop has to rewind the voice itself, not only halt it, so position is checked right
        // after stopping.
        EXPECT_EQ(Mixer().position(voice), 0u);
        ZoroSound_Play(h, false, 0);
        EXPECT_TRUE(ZoroSound_IsPlay(h));
        EXPECT_EQ(Mixer().position(voice), 0u);
        // Played to its end it stops by itself; a looping play keeps going.
        Run(44100 + 100);
        EXPECT_FALSE(ZoroSound_IsPlay(h));
        ZoroSound_Play(h, true, 0);
        // Three tone lengths later a looping play must still be running.
        Run(3 * 44100);
        EXPECT_TRUE(ZoroSound_IsPlay(h));
        ZoroSound_Release(h);
    }
}

TEST_F(ZoroSoundTest, TableHolds4096Sounds)
{
    Write("a.wav", ToneWav(16));
    std::vector<uint32_t> handles;
    // Handles are handed out in slot order from 0, so the i-th creation must return exactly i.
    for (uint32_t i = 0; i < kZoroSoundSlotCount; ++i) {
        handles.push_back(ZoroSound_CreateFromFile("a.wav", 0, false));
        ASSERT_EQ(handles.back(), i);
    }
    // The 4097th creation finds no free slot; it returns none and writes the log line checked
    // below.
    EXPECT_EQ(ZoroSound_CreateFromFile("a.wav", 0, false), kZoroSoundNone);
    EXPECT_TRUE(LogHas("空きサウンドが見つかりませんでした"));
    // A released slot is the next one taken.
    ZoroSound_Release(1234);
    EXPECT_EQ(ZoroSound_CreateFromFile("a.wav", 0, false), 1234u);
}

// Handle 0 is created first so that stray calls have a live sound they could wrongly touch.
TEST_F(ZoroSoundTest, HandlesOutsideTheTableAreIgnored)
{
    Write("a.wav", ToneWav(100));
    const uint32_t h = ZoroSound_CreateFromFile("a.wav", 0, false);
    ASSERT_EQ(h, 0u);
    // The list holds the none value, the table size, values far past it, and 1. Handle 1 lies
    // inside the table but was never created, so it checks the empty-slot case.
    for (const uint32_t bad : { kZoroSoundNone, kZoroSoundSlotCount, 0x10000u, 0xFFFFFFFEu, 1u }) {
        ZoroSound_Play(bad, true, 0);
        ZoroSound_SetVolume(bad, 50.0f);
        ZoroSound_Stop(bad);
        EXPECT_FALSE(ZoroSound_IsPlay(bad));
        EXPECT_EQ(ZoroSound_GetVoice(bad), audio::kNoVoice);
        ZoroSound_Release(bad);
    }
    // After every stray call, handle 0 still has its voice.
    EXPECT_EQ(ZoroSound_GetVoice(h) != audio::kNoVoice, true);
}

TEST_F(ZoroSoundTest, OggAndWavThroughTheDecoderPlayToTheirEnd)
{
    Write("sound/tone.ogg", audio::test::make_ogg(22050, 44100, 2));
    Write("sound/tone.wav", ToneWav(22050, 2));
    ASSERT_TRUE(ZoroSound_DecoderAvailable());
    // The names use backslashes and a different letter case from the written paths, so the file
    // lookup has to accept both.
    for (const char* name : { "sound\\tone.ogg", "SOUND\\Tone.wav" }) {
        const uint32_t h = ZoroSound_CreateFromFile(name, 0, true);
        ASSERT_NE(h, kZoroSoundNone) << name;
        EXPECT_TRUE(ZoroSound_UsesDecoder(h));
        ZoroSound_Play(h, false, 0);
        // Run(11025) lands halfway through the 22050-sample tone, and another 22050 reaches past
        // its end.
        Run(11025);
        EXPECT_TRUE(ZoroSound_IsPlay(h)) << name;
        Run(22050);
        EXPECT_FALSE(ZoroSound_IsPlay(h)) << name;
        ZoroSound_Release(h);
    }
    // An Ogg file is nothing the engine's own WAV path knows.
    EXPECT_EQ(ZoroSound_CreateFromFile("sound\\tone.ogg", 0, false), kZoroSoundNone);
}

TEST_F(ZoroSoundTest, PackedSoundsAreReadThroughTheArchive)
{
    WritePack("data.bin",
        { { "resource\\WAV\\00_01.wav", ToneWav(2000) },
            { "resource\\BGM\\x.ogg", audio::test::make_ogg(4410, 44100, 1) } });
    // A WAV entry in the pack loads on both paths.
    for (const bool decoder : { false, true }) {
        const uint32_t h = ZoroSound_CreateFromFile("resource\\WAV\\00_01.wav", 0, decoder);
        ASSERT_NE(h, kZoroSoundNone);
        EXPECT_EQ(ZoroSound_UsesDecoder(h), decoder);
        ZoroSound_Release(h);
    }
    // Forward slashes and a different letter case still find the packed Ogg entry.
    const uint32_t h = ZoroSound_CreateFromFile("resource/bgm/X.OGG", 0, true);
    EXPECT_NE(h, kZoroSoundNone);
}

TEST_F(ZoroSoundTest, CreationFailuresFreeTheSlotAndSayWhy)
{
    // Format tag 2 is not PCM, which the engine's WAV reader refuses.
    audio::test::WavSpec adpcm;
    adpcm.tag = 2;
    adpcm.samples = Bytes(400, 0);
    Write("adpcm.wav", audio::test::make_wav(adpcm));
    Bytes truncated = ToneWav(1000);
    // Cutting the file in half leaves a data chunk that claims more bytes than the file holds.
    truncated.resize(truncated.size() / 2);
    Write("short.wav", truncated);
    Write("text.wav", { 'h', 'e', 'l', 'l', 'o' });

    for (const char* name : { "adpcm.wav", "short.wav", "text.wav" })
        EXPECT_EQ(ZoroSound_CreateFromFile(name, 0, false), kZoroSoundNone) << name;
    EXPECT_EQ(ZoroSound_CreateFromFile("missing.wav", 0, false), kZoroSoundNone);
    EXPECT_TRUE(LogHas("ファイル読み込みに失敗しました"));
    // With the decoder asked for, the text file goes to the library, which cannot create an
    // instance from it; the log line below says so.
    EXPECT_EQ(ZoroSound_CreateFromFile("text.wav", 0, true), kZoroSoundNone);
    EXPECT_TRUE(LogHas("OggDecインターフェースの確保に失敗しました"));

    // A 300-character name must fail as well.
    const std::string longName(300, 'a');
    EXPECT_EQ(ZoroSound_CreateFromFile(longName.c_str(), 0, false), kZoroSoundNone);
    // Nothing was left taken.
    Write("a.wav", ToneWav(10));
    // Slot 0 is free again, so no failure above kept the slot it had taken.
    EXPECT_EQ(ZoroSound_CreateFromFile("a.wav", 0, false), 0u);
}

TEST(ZoroSoundParseWav, WalksChunksWithoutPadding)
{
    audio::test::WavSpec spec;
    // Four 16-bit mono samples make 8 sample bytes.
    spec.samples = audio::test::samples16({ 1, 2, 3, 4 });
    // An 18-byte "fmt " chunk has two bytes beyond the plain PCM fields, and the parser must step
    // over them by the chunk's own size.
    spec.fmt_size = 18;
    Bytes plain = audio::test::make_wav(spec);
    ZoroSoundWav wav;
    std::string error;
    ASSERT_TRUE(ZoroSound_ParseWav(plain, wav, error)) << error;
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.samplesPerSec, 44100u);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.samples.size(), 8u);

    // An odd-sized chunk before "fmt " is followed directly by the next one.
    Bytes body;
    audio::test::put_id(body, "WAVE");
    // The false argument writes the 3-byte chunk with no pad byte, so "fmt " starts at an odd
    // offset.
    audio::test::put_chunk(body, "LIST", { 'x', 'y', 'z' }, false);
    audio::test::put_chunk(body, "fmt ", audio::test::make_fmt(spec));
    audio::test::put_chunk(body, "data", spec.samples);
    Bytes odd;
    audio::test::put_id(odd, "RIFF");
    // The RIFF size is the byte count of everything after the size field.
    audio::test::put32(odd, static_cast<uint32_t>(body.size()));
    odd.insert(odd.end(), body.begin(), body.end());
    ASSERT_TRUE(ZoroSound_ParseWav(odd, wav, error)) << error;
    EXPECT_EQ(wav.samples.size(), 8u);

    // A chunk that claims more than the file holds is refused, not read past.
    Bytes cut = plain;
    // Three bytes short, the data chunk's stated size runs past the end of the buffer.
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(ZoroSound_ParseWav(cut, wav, error));
    // Eight zero bytes have no RIFF id.
    EXPECT_FALSE(ZoroSound_ParseWav(Bytes(8, 0), wav, error));
}

TEST_F(ZoroSoundNoDecoderTest, WithoutTheDecoderEverySoundTakesTheWavPath)
{
    EXPECT_FALSE(ZoroSound_DecoderAvailable());
    Write("a.wav", ToneWav(100));
    Write("a.ogg", audio::test::make_ogg(4410, 44100, 1));
    // useDecoder is true, but the decoder is unavailable, so the sound is made on the WAV path.
    const uint32_t h = ZoroSound_CreateFromFile("a.wav", 0, true);
    ASSERT_NE(h, kZoroSoundNone);
    EXPECT_FALSE(ZoroSound_UsesDecoder(h));
    // Without the decoder nothing can read the Ogg file.
    EXPECT_EQ(ZoroSound_CreateFromFile("a.ogg", 0, true), kZoroSoundNone);
}

TEST_F(ZoroSoundIncompleteDecoderTest, AMissingEntryPointLeavesTheDecoderOutAndTheStartSucceeds)
{
    EXPECT_FALSE(ZoroSound_DecoderAvailable());
    // The log line that the start writes when the decoder is bound must be absent, yet the module
    // still starts.
    EXPECT_FALSE(LogHas("OggDecを使用"));
    Write("a.wav", ToneWav(100));
    const uint32_t h = ZoroSound_CreateFromFile("a.wav", 0, true);
    ASSERT_NE(h, kZoroSoundNone);
    EXPECT_FALSE(ZoroSound_UsesDecoder(h));
}

TEST_F(ZoroSoundTest, TheDecoderIsStoppedWithTheModule)
{
    // A normal start writes the log line that reports the decoder in use.
    EXPECT_TRUE(LogHas("OggDecを使用"));
    const Bytes ogg = audio::test::make_ogg(441, 44100, 1);
    // The test calls the library directly to show that it works while the module runs.
    audio::OggDecInstance* instance = OggDec_CreateInstanceFromMemory(ogg.data(), uint32_t(ogg.size()), 0);
    ASSERT_NE(instance, nullptr);
    delete instance;
    ZoroSound_Finalize();
    EXPECT_FALSE(ZoroSound_DecoderAvailable());
    // Once the module is finalised, the library no longer creates instances, so Finalize stops the
    // decoder and does not just drop its binding.
    EXPECT_EQ(OggDec_CreateInstanceFromMemory(ogg.data(), uint32_t(ogg.size()), 0), nullptr);
    // Started again, it binds again.
    ASSERT_TRUE(ZoroSound_Initialize());
    EXPECT_TRUE(ZoroSound_DecoderAvailable());
}

// The Ogg entry holds 4410 samples. It must still be playing at 4000 and stopped by 4600, which
// fails if the decoder reads the neighbouring entries as part of the stream.
TEST_F(ZoroSoundTest, PackedOggPlaysItsOwnRegionOfTheArchive)
{
    // Entries before and after the music: the decoder must read exactly the entry's bytes.
    WritePack("data.bin",
        { { "resource\\WAV\\a.wav", ToneWav(3000) }, { "resource\\BGM\\x.ogg", audio::test::make_ogg(4410, 44100, 1) },
            { "resource\\WAV\\b.wav", ToneWav(5) } });
    const uint32_t h = ZoroSound_CreateFromFile("resource\\BGM\\x.ogg", 0, true);
    ASSERT_NE(h, kZoroSoundNone);
    EXPECT_TRUE(ZoroSound_UsesDecoder(h));
    ZoroSound_Play(h, false, 0);
    Run(4000);
    EXPECT_TRUE(ZoroSound_IsPlay(h));
    Run(600);
    EXPECT_FALSE(ZoroSound_IsPlay(h));
}

TEST_F(ZoroSoundTest, CreateWavBufferOnItsOwn)
{
    // A bare slot from AllocSlot has no voice until a buffer is created for it.
    const uint32_t h = ZoroSound_AllocSlot();
    ASSERT_NE(h, kZoroSoundNone);
    EXPECT_EQ(ZoroSound_GetVoice(h), audio::kNoVoice);
    // A lone RIFF id cannot be parsed; the call fails, logs, and leaves the slot without a voice.
    EXPECT_FALSE(ZoroSound_CreateWavBuffer(h, Bytes { 'R', 'I', 'F', 'F' }));
    EXPECT_EQ(ZoroSound_GetVoice(h), audio::kNoVoice);
    EXPECT_TRUE(LogHas("WAVファイルを読み込めません"));

    ASSERT_TRUE(ZoroSound_CreateWavBuffer(h, ToneWav(1234)));
    const audio::VoiceId voice = ZoroSound_GetVoice(h);
    ASSERT_NE(voice, audio::kNoVoice);
    // The voice holds exactly the file's 1234 samples, starts at position 0 and plays at full
    // volume.
    EXPECT_EQ(Mixer().length(voice), 1234u);
    EXPECT_EQ(Mixer().position(voice), 0u);
    EXPECT_EQ(Mixer().volume(voice), 0);
    // The none handle is refused before any parsing.
    EXPECT_FALSE(ZoroSound_CreateWavBuffer(kZoroSoundNone, ToneWav(10)));
    ZoroSound_Release(h);
    EXPECT_FALSE(Mixer().exists(voice));
}

TEST(ZoroSoundLifecycle, CallsBeforeStartDoNothing)
{
    // Finalize runs first, so the module is surely stopped. The second Finalize shows that
    // stopping twice is harmless.
    ZoroSound_Finalize();
    EXPECT_EQ(ZoroSound_CreateFromFile("a.wav", 0, false), kZoroSoundNone);
    ZoroSound_Play(0, false, 0);
    EXPECT_FALSE(ZoroSound_IsPlay(0));
    ZoroSound_Finalize();
}

} // namespace
