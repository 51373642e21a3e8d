/*
 * Tests OggDec against a Mixer that is advanced by hand, using WAV and Ogg data built by helper
 * functions. The tests cover a WAV buffer voice's length, volume, stop and release. They also
 * cover looping and one-shot play of a Vorbis stream, the error texts for data that cannot be
 * decoded, and the on/off setting.
 */
#include "platform/audio/ogg_dec.h"

#include <gtest/gtest.h>

#include "platform/audio/test_sounds.h"

using namespace plat::audio;
using namespace plat::audio::test;

TEST(OggDec, WavEffectBecomesABufferThatStopsRewindsAndTakesVolume)
{
    Mixer mixer;
    OggDec dec(mixer);
    WavSpec spec;
    spec.samples = samples16({ 16384, 16384, 16384, 16384 });
    MemoryReader reader(make_wav(spec));
    auto instance = dec.create_instance(reader, 0);
    ASSERT_TRUE(instance) << dec.last_error();
    // Four samples give a buffer four frames long.
    EXPECT_EQ(mixer.length(instance->voice()), 4u);
    EXPECT_FALSE(instance->is_playing());
    instance->set_volume(70);
    // 70 percent maps to -900 through percent_to_attenuation.
    EXPECT_EQ(mixer.volume(instance->voice()), -900);
    instance->play(false, 0);
    // Two of the four frames are played, so the voice is still playing.
    mixer.advance(2);
    EXPECT_TRUE(instance->is_playing());
    instance->stop();
    EXPECT_FALSE(instance->is_playing());
    EXPECT_EQ(mixer.position(instance->voice()), 0u);
    instance.reset();
    EXPECT_EQ(mixer.voice_count(), 0u); // releasing the instance frees its voice
}

TEST(OggDec, OggMusicStreamsAndLoops)
{
    Mixer mixer;
    OggDec dec(mixer);
    const Bytes ogg = make_ogg(4410, 44100, 2);
    auto instance = dec.create_instance_from_memory(ogg, 0);
    ASSERT_TRUE(instance) << dec.last_error();
    instance->play(true, 0);
    // Taking 4410 as the stream length, 3 × 4410 + 100 frames wraps three times and leaves the
    // position at 100.
    mixer.advance(4410 * 3 + 100);
    EXPECT_TRUE(instance->is_playing());
    EXPECT_EQ(mixer.take_completions(instance->voice()), 3u);
    // Play resumes from position 100 without looping. Advancing 4410 frames runs past the 4310
    // that remain, so the voice stops.
    instance->play(false, 0);
    mixer.advance(4410);
    EXPECT_FALSE(instance->is_playing());
}

TEST(OggDec, RefusesWhatItCannotDecodeWithATextForTheLog)
{
    Mixer mixer;
    OggDec dec(mixer);
    WavSpec spec;
    spec.tag = 2; // ADPCM
    spec.samples = { 1, 2, 3, 4 };
    // The cases are, in order: ADPCM WAV refused as not PCM, a truncated Ogg page refused by the
    // Vorbis path, an ID3-tagged start, and empty data. The last two match neither format.
    const struct {
        Bytes bytes;
        const char* message_part;
    } cases[] = {
        { make_wav(spec), "not PCM" },
        { { 'O', 'g', 'g', 'S', 0, 0, 0 }, "Ogg Vorbis" },
        { { 'I', 'D', '3', 3 }, "neither Ogg Vorbis nor RIFF WAVE" },
        { {}, "neither" },
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(dec.create_instance_from_memory(c.bytes, 0));
        EXPECT_NE(dec.last_error().find(c.message_part), std::string::npos) << dec.last_error();
    }
    // No refused case left a voice behind in the mixer.
    EXPECT_EQ(mixer.voice_count(), 0u);
}

TEST(OggDec, ASettingTurnsTheLibraryOff)
{
    EXPECT_TRUE(oggdec_enabled());
    set_oggdec_enabled(false);
    EXPECT_FALSE(oggdec_enabled());
    // The default is restored so later tests see the library on.
    set_oggdec_enabled(true);
    EXPECT_TRUE(oggdec_enabled());
}
