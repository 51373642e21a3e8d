#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <mutex>
#include <span>
#include <thread>

#include "platform/audio/limiter.h"
#include "platform/audio/synth.h"
#include "platform/audio/test_sounds.h"
#include "platform/audio/volume.h"
#include "platform/audio/wav_reader.h"

using namespace plat::audio;
using namespace plat::audio::test;

namespace {

std::shared_ptr<const PcmData> ramp(uint64_t frames, uint16_t channels = 1, uint32_t rate = kMixRate)
{
    auto pcm = std::make_shared<PcmData>();
    pcm->channels = channels;
    pcm->rate = rate;
    for (uint64_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
            pcm->samples.push_back((c == 0 ? 1.0f : -1.0f) * static_cast<float>(i + 1) / 1024.0f);
    return pcm;
}

std::vector<float> render(Mixer& mixer, size_t frames)
{
    std::vector<float> out(frames * 2, 99.0f);
    mixer.render(out.data(), frames);
    return out;
}

float peak_of(const std::vector<float>& out)
{
    float p = 0;
    for (float s : out)
        p = std::max(p, std::abs(s));
    return p;
}

bool same_samples(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

std::unique_ptr<Decoder> wav_stream(uint32_t frames)
{
    WavSpec spec;
    std::vector<int16_t> values;
    for (uint32_t i = 0; i < frames; ++i)
        values.push_back(static_cast<int16_t>(1000 + i));
    spec.samples = samples16(values);
    std::string error;
    return open_any_decoder(std::make_unique<MemoryReader>(make_wav(spec)), error);
}

} // namespace

TEST(Volume, PercentToAttenuationAndGain)
{
    const std::pair<float, int32_t> cases[] = { { 100, 0 }, { 70, -900 }, { 0, -10000 }, { 150, 0 }, { -5, -10000 },
        { 99.5f, 0 }, { 50, -2500 }, { NAN, -10000 } };
    for (auto [percent, attenuation] : cases)
        EXPECT_EQ(percent_to_attenuation(percent), attenuation) << percent;
    EXPECT_EQ(attenuation_to_gain(0), 1.0f);
    EXPECT_EQ(attenuation_to_gain(-10000), 0.0f);
    EXPECT_NEAR(attenuation_to_gain(-2000), 0.1f, 1e-6);
    EXPECT_NEAR(attenuation_to_gain(-600), 0.501187f, 1e-5);
}

TEST(Mixer, BufferPlaysAtVolumeAndPan)
{
    Mixer mixer;
    const VoiceId id = mixer.create_buffer(ramp(100, 2));
    ASSERT_NE(id, kNoVoice);
    EXPECT_EQ(render(mixer, 4), std::vector<float>(8, 0.0f)); // created stopped
    mixer.play(id, false);
    auto out = render(mixer, 2);
    EXPECT_FLOAT_EQ(out[0], 1 / 1024.0f);
    EXPECT_FLOAT_EQ(out[1], -1 / 1024.0f);
    EXPECT_FLOAT_EQ(out[2], 2 / 1024.0f);

    struct Case {
        int32_t volume, pan;
        float left, right;
    };
    const Case cases[] = {
        { -600, 0, 0.501187f, 0.501187f }, { 0, 10000, 0.0f, 1.0f }, { 0, -2000, 1.0f, 0.1f },
        { -2000, 2000, 0.01f, 0.1f }, { -10000, 0, 0.0f, 0.0f }, { -20000, 0, 0.0f, 0.0f }, // held at silence
    };
    for (const Case& c : cases) {
        mixer.set_volume(id, c.volume);
        mixer.set_pan(id, c.pan);
        const uint64_t at = mixer.position(id);
        out = render(mixer, 1);
        const float source = static_cast<float>(at + 1) / 1024.0f;
        EXPECT_NEAR(out[0], source * c.left, 1e-6) << c.volume << "/" << c.pan;
        EXPECT_NEAR(out[1], -source * c.right, 1e-6) << c.volume << "/" << c.pan;
    }
    EXPECT_EQ(mixer.volume(id), -10000);
}

TEST(Mixer, IntegerPcmWaitsAsItsBytesAndPlaysAsItsFloats)
{
    // A header's worth of other bytes before the samples, and what a partial frame has after them.
    struct Case {
        PcmFormat format;
        size_t frames;
    };
    const Case cases[] = { { { 2, 22050, 16 }, 300 }, { { 1, 44100, 8 }, 500 } };
    for (const Case& c : cases) {
        PcmBytes pcm { c.format, std::vector<uint8_t>(44, 0xEE), 44, c.frames * c.format.frame_bytes() };
        for (size_t i = 0; i < pcm.size; ++i)
            pcm.bytes.push_back(static_cast<uint8_t>(i * 37 + 11));
        pcm.bytes.resize(pcm.bytes.size() + c.format.frame_bytes() - 1, 0x7F);
        pcm.size += c.format.frame_bytes() - 1;
        const auto floats = std::make_shared<PcmData>(pcm_to_float(c.format, pcm.samples()));

        Mixer mixer;
        const VoiceId waiting = mixer.create_buffer(pcm);
        const VoiceId converted = mixer.create_buffer(floats);
        ASSERT_NE(waiting, kNoVoice);
        // Everything but the sound itself is known before the first play.
        EXPECT_EQ(mixer.length(waiting), c.frames);
        EXPECT_EQ(mixer.frequency(waiting), c.format.rate);
        EXPECT_TRUE(mixer.set_position(waiting, c.frames - 1));
        EXPECT_FALSE(mixer.set_position(waiting, c.frames));
        EXPECT_TRUE(mixer.set_position(waiting, 0));

        // Each alone through the same moves: the same samples out.
        const auto play = [&](VoiceId id) {
            mixer.set_volume(id, -600);
            mixer.set_pan(id, 2500);
            mixer.set_frequency(id, 30000);
            mixer.play(id, true);
            std::vector<float> out = render(mixer, 700);
            mixer.stop(id);
            return out;
        };
        const std::vector<float> from_bytes = play(waiting);
        EXPECT_TRUE(same_samples(from_bytes, play(converted))) << c.format.bits;
        EXPECT_GT(peak_of(from_bytes), 0.1f);
        EXPECT_EQ(mixer.length(waiting), c.frames);
    }

    // A region outside the bytes, or without a whole frame, makes no voice.
    Mixer mixer;
    EXPECT_EQ(mixer.create_buffer(PcmBytes { { 2, 44100, 16 }, std::vector<uint8_t>(8), 4, 8 }), kNoVoice);
    EXPECT_EQ(mixer.create_buffer(PcmBytes { { 2, 44100, 16 }, std::vector<uint8_t>(8), 9, 0 }), kNoVoice);
    EXPECT_EQ(mixer.create_buffer(PcmBytes { { 2, 44100, 16 }, std::vector<uint8_t>(8), 5, 3 }), kNoVoice);
    EXPECT_EQ(mixer.create_buffer(PcmBytes { { 3, 44100, 16 }, std::vector<uint8_t>(12), 0, 12 }), kNoVoice);
    EXPECT_NE(mixer.create_buffer(PcmBytes { { 2, 44100, 16 }, std::vector<uint8_t>(8), 4, 4 }), kNoVoice);
}

TEST(Mixer, BufferStopsAtItsEndLoopsStopsAndRewinds)
{
    Mixer mixer;
    const VoiceId id = mixer.create_buffer(ramp(10));
    mixer.play(id, false);
    auto out = render(mixer, 12);
    EXPECT_FLOAT_EQ(out[18], 10 / 1024.0f);
    EXPECT_EQ(out[20], 0.0f);
    EXPECT_FALSE(mixer.is_playing(id));
    EXPECT_EQ(mixer.position(id), 0u); // back at the start once played out

    mixer.play(id, true);
    mixer.advance(25);
    EXPECT_TRUE(mixer.is_playing(id));
    EXPECT_EQ(mixer.position(id), 5u);
    mixer.stop(id);
    EXPECT_EQ(render(mixer, 3), std::vector<float>(6, 0.0f));
    EXPECT_EQ(mixer.position(id), 5u); // stop keeps the place
    mixer.play(id, true);
    EXPECT_FLOAT_EQ(render(mixer, 1)[0], 6 / 1024.0f);
    mixer.stop(id);
    ASSERT_TRUE(mixer.set_position(id, 0));
    EXPECT_FALSE(mixer.set_position(id, 10));
    mixer.play(id, false);
    EXPECT_FLOAT_EQ(render(mixer, 1)[0], 1 / 1024.0f);
}

TEST(Mixer, ResamplesOtherRatesAndFrequencies)
{
    Mixer mixer;
    const VoiceId half = mixer.create_buffer(ramp(100, 1, 22050));
    mixer.play(half, false);
    auto out = render(mixer, 3);
    EXPECT_FLOAT_EQ(out[0], 1 / 1024.0f);
    EXPECT_FLOAT_EQ(out[2], 1.5f / 1024.0f); // halfway between the first two frames
    EXPECT_FLOAT_EQ(out[4], 2 / 1024.0f);
    mixer.advance(194);
    EXPECT_TRUE(mixer.is_playing(half));
    mixer.advance(3);
    EXPECT_FALSE(mixer.is_playing(half)); // 100 frames at half rate last 200 output frames

    const VoiceId fast = mixer.create_buffer(ramp(100));
    mixer.set_frequency(fast, 88200);
    EXPECT_EQ(mixer.frequency(fast), 88200u);
    mixer.play(fast, false);
    out = render(mixer, 2);
    EXPECT_FLOAT_EQ(out[2], 3 / 1024.0f);
    mixer.set_frequency(fast, 0);
    EXPECT_EQ(mixer.frequency(fast), kMixRate);
}

TEST(Mixer, StreamsCountCompletionsAndRewind)
{
    Mixer mixer;
    const VoiceId once = mixer.create_stream(wav_stream(100));
    ASSERT_NE(once, kNoVoice);
    mixer.play(once, false);
    auto out = render(mixer, 101);
    EXPECT_FLOAT_EQ(out[0], 1000 / 32768.0f);
    EXPECT_FLOAT_EQ(out[198], 1099 / 32768.0f);
    EXPECT_EQ(out[200], 0.0f);
    EXPECT_FALSE(mixer.is_playing(once));
    EXPECT_EQ(mixer.take_completions(once), 1u);
    EXPECT_EQ(mixer.take_completions(once), 0u);
    EXPECT_TRUE(mixer.take_any_completion());
    EXPECT_FALSE(mixer.take_any_completion());
    mixer.play(once, false); // starts over after completing
    EXPECT_FLOAT_EQ(render(mixer, 1)[0], 1000 / 32768.0f);

    const VoiceId looping = mixer.create_stream(wav_stream(100));
    mixer.play(looping, true);
    mixer.advance(250);
    EXPECT_TRUE(mixer.is_playing(looping));
    EXPECT_EQ(mixer.take_completions(looping), 2u);
    EXPECT_EQ(mixer.position(looping), 50u);
    mixer.stop(looping);
    ASSERT_TRUE(mixer.set_position(looping, 0));
    mixer.play(looping, true);
    mixer.destroy(once);
    EXPECT_FLOAT_EQ(render(mixer, 1)[0], 1000 / 32768.0f);
    EXPECT_FALSE(mixer.exists(once));
    EXPECT_EQ(mixer.voice_count(), 1u);
}

TEST(Mixer, AdvanceByTimeCarriesTheFraction)
{
    Mixer mixer;
    for (int i = 0; i < 60; ++i)
        mixer.advance_ms(1000.0 / 60.0);
    EXPECT_NEAR(static_cast<double>(mixer.frames_rendered()), 44100.0, 1.0);
    mixer.advance_ms(-5);
    mixer.advance_ms(NAN);
    EXPECT_NEAR(static_cast<double>(mixer.frames_rendered()), 44100.0, 1.0);
}

namespace {

std::shared_ptr<const PcmData> tone(float level, size_t frames, float step = 0.05f)
{
    auto pcm = std::make_shared<PcmData>();
    pcm->channels = 1;
    pcm->rate = kMixRate;
    for (size_t i = 0; i < frames; ++i)
        pcm->samples.push_back(level * std::sin(static_cast<float>(i) * step));
    return pcm;
}

} // namespace

// Effects peak a few decibels under full scale; eight landing in one frame would sum far past it.
// The pile is levelled among the effects, under their own ceiling, instead of cut flat at full
// scale or turning the whole mix down; one of them alone comes out sample for sample, and the
// listener hears exactly what the device (or the null sink) gets.
TEST(Mixer, APileUpOfEffectsIsLevelledAmongThemselvesAndOneAloneIsUntouched)
{
    const auto blow = tone(0.7f, kMixRate / 4);

    Mixer alone;
    alone.play(alone.create_buffer(blow), false);
    const auto one = render(alone, blow->frames());
    for (size_t i = 0; i < blow->frames(); ++i)
        ASSERT_EQ(one[2 * i], blow->samples[i]) << "frame " << i;
    EXPECT_EQ(alone.take_lowest_limiter_gain(), 1.0f);
    EXPECT_EQ(alone.take_lowest_effects_gain(), 1.0f);

    Mixer mixer;
    std::vector<float> heard;
    mixer.set_listener([&](std::span<const float> block) { heard.insert(heard.end(), block.begin(), block.end()); });
    for (int i = 0; i < 8; ++i)
        mixer.play(mixer.create_buffer(blow), false);
    const auto out = render(mixer, blow->frames());
    EXPECT_LE(peak_of(out), kEffectsCeiling * 1.000001f);
    EXPECT_GT(peak_of(out), 0.7f) << "the pile plays quieter than one blow alone";
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](float s) { return std::fabs(s) >= 1.0f; }), 0);
    EXPECT_NEAR(mixer.take_lowest_effects_gain(), kEffectsCeiling / (8 * 0.7f), 1e-3);
    EXPECT_EQ(mixer.take_lowest_limiter_gain(), 1.0f) << "the pile turned the whole mix down";
    EXPECT_TRUE(same_samples(heard, out));
    mixer.advance(100);
    EXPECT_EQ(heard.size(), out.size() + 200);
    mixer.set_listener(nullptr);
    mixer.advance(100);
    EXPECT_EQ(heard.size(), out.size() + 200);
}

// What is played once goes with the effects and is held under their ceiling; what loops is music
// and only meets the mix's limiter, buffers and streams alike.
TEST(Mixer, VoicesPlayedOnceAreEffectsAndLoopingOnesMusic)
{
    struct Case {
        bool stream;
        bool loop;
        float level;
        float peak; // of the mix
    };
    constexpr float loud = 0.85f; // between the effects' ceiling and the mix's
    const Case cases[] = { { false, false, 0.5f, 0.5f }, { false, false, loud, kEffectsCeiling },
        { false, true, loud, loud }, { true, false, loud, kEffectsCeiling }, { true, true, loud, loud },
        { false, true, 1.5f, kLimiterCeiling } };
    for (const Case& c : cases) {
        const auto sound = tone(c.level, kMixRate / 10, 0.01f);
        Mixer mixer;
        VoiceId id = kNoVoice;
        if (c.stream) {
            std::vector<int16_t> values;
            for (const float v : sound->samples)
                values.push_back(static_cast<int16_t>(std::lround(v * 32767)));
            WavSpec spec;
            spec.samples = samples16(values);
            std::string error;
            id = mixer.create_stream(open_any_decoder(std::make_unique<MemoryReader>(make_wav(spec)), error));
        } else {
            id = mixer.create_buffer(sound);
        }
        ASSERT_NE(id, kNoVoice);
        mixer.play(id, c.loop);
        const auto out = render(mixer, sound->frames());
        EXPECT_NEAR(peak_of(out), c.peak, 1e-4)
            << (c.stream ? "stream" : "buffer") << (c.loop ? " looping" : " once") << " at " << c.level;
    }
}

// Music under a pile of blows keeps its level: the mix's limiter, which would take the music down
// with the blows, at most catches the moments when the music's peaks meet the levelled pile. One
// effect over the music, under the effects' ceiling, comes out as it did before they had their own
// path: the music and the effect summed and passed through the mix's limiter alone.
TEST(Mixer, MusicKeepsItsLevelUnderAPileOfEffectsAndOneEffectOverItIsAsBefore)
{
    const auto music = tone(0.3f, kMixRate / 2, 0.013f);
    const auto blow = tone(0.7f, kMixRate / 4);

    Mixer fight;
    fight.play(fight.create_buffer(music), true);
    for (int i = 0; i < 8; ++i)
        fight.play(fight.create_buffer(blow), false);
    render(fight, music->frames());
    const double dip = -20 * std::log10(fight.take_lowest_limiter_gain());
    EXPECT_LE(dip, 3.0) << "the music dips under the blows";

    for (const float music_level : { 0.1f, 0.3f }) {
        const auto quiet = tone(music_level, kMixRate / 2, 0.013f);
        Mixer mixer;
        mixer.play(mixer.create_buffer(quiet), true);
        mixer.play(mixer.create_buffer(blow), false);
        const auto out = render(mixer, quiet->frames());

        std::vector<float> before(out.size());
        for (size_t i = 0; i < quiet->frames(); ++i) {
            const float effect = i < blow->frames() ? blow->samples[i] : 0.0f;
            before[2 * i] = before[2 * i + 1] = quiet->samples[i] + effect;
        }
        Limiter limiter(kMixRate);
        limiter.process(before.data(), quiet->frames());
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], before[i], 1e-6) << "music at " << music_level << ", sample " << i;
        EXPECT_EQ(mixer.take_lowest_effects_gain(), 1.0f);
    }
}

TEST(Mixer, MidiWithoutSoundfontKeepsTimeInSilence)
{
    Mixer mixer;
    mixer.set_soundfont("/nonexistent/none.sf2");
    std::string error;
    const VoiceId id = mixer.create_midi(parse_midi(one_bar_song(), error));
    ASSERT_NE(id, kNoVoice);
    EXPECT_TRUE(mixer.synth_loaded());
    EXPECT_FALSE(mixer.synth_has_sound());
    EXPECT_NE(mixer.synth_message().find("not found"), std::string::npos);
    EXPECT_EQ(mixer.midi_length(id), 3072);
    EXPECT_FALSE(mixer.midi_status(id, nullptr, nullptr));
    mixer.midi_play(id, 1);
    const auto out = render(mixer, 44100);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
    int32_t position = 0;
    uint32_t repeats = 0;
    EXPECT_TRUE(mixer.midi_status(id, &position, &repeats));
    EXPECT_EQ(position, 1536);
    mixer.advance(88200 * 2);
    EXPECT_FALSE(mixer.midi_status(id, &position, &repeats));
    EXPECT_EQ(position, 3072);
    mixer.midi_play(id, 0); // plays again from the start
    EXPECT_TRUE(mixer.midi_status(id, &position, nullptr));
    EXPECT_EQ(position, 0);
    mixer.midi_stop(id);
    EXPECT_FALSE(mixer.midi_status(id, &position, nullptr));
    EXPECT_FALSE(mixer.midi_started(id));
}

TEST(Mixer, MidiSoundsThroughTheSoundfontAtTheSongsVolume)
{
    if (!std::ifstream(DefaultSoundFont()).good())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    Mixer mixer;
    std::string error;
    const VoiceId first = mixer.create_midi(parse_midi(one_bar_song(), error));
    const VoiceId second = mixer.create_midi(parse_midi(one_bar_song(), error));
    ASSERT_TRUE(mixer.synth_has_sound()) << mixer.synth_message();
    const auto peak = [&](size_t frames) {
        const auto out = render(mixer, frames);
        float p = 0;
        for (float s : out)
            p = std::max(p, std::abs(s));
        return p;
    };
    mixer.midi_play(first, 0);
    const float loud = peak(8820);
    EXPECT_GT(loud, 0.01f);
    mixer.set_volume(first, -10000);
    EXPECT_EQ(peak(4410), 0.0f);
    // The second song takes the synth over; the first keeps its clock silently.
    mixer.set_volume(second, 0);
    mixer.midi_play(second, 0);
    EXPECT_GT(peak(8820), 0.01f);
    int32_t position = 0;
    EXPECT_TRUE(mixer.midi_status(first, &position, nullptr));
    EXPECT_EQ(position, static_cast<int32_t>((8820 + 4410 + 8820) * 768 / 22050));
}

namespace {

bool have_soundfont() { return std::ifstream(DefaultSoundFont()).good(); }

// A few notes on the first channel and the drum channel; `programs` chooses theirs before the
// first note (0 and the standard kit, the channels' defaults), -1 leaves them to the defaults.
Bytes notes_song(int programs)
{
    Bytes t;
    if (programs >= 0) {
        ev(t, 0, { 0xC0, static_cast<uint8_t>(programs) });
        ev(t, 0, { 0xC9, 0 });
    }
    for (int i = 0; i < 4; ++i) {
        ev(t, 0, { 0x90, static_cast<uint8_t>(60 + i), 100 });
        ev(t, 0, { 0x99, static_cast<uint8_t>(36 + 2 * i), 110 });
        ev(t, 48, { 0x80, static_cast<uint8_t>(60 + i), 0 });
        ev(t, 0, { 0x89, static_cast<uint8_t>(36 + 2 * i), 0 });
    }
    end_track(t, 0);
    return midi_file(0, 96, { t });
}

std::vector<float> play_song(Mixer& mixer, const Bytes& song, size_t frames)
{
    std::string error;
    const VoiceId id = mixer.create_midi(parse_midi(song, error));
    mixer.midi_play(id, 0);
    std::vector<float> out = render(mixer, frames);
    mixer.destroy(id);
    return out;
}

// What the device hears of `frames` from the block in which the synth arrives, pulling blocks as
// the device does (the same boundaries as one render of that length).
std::vector<float> heard_once_the_synth_is_in(Mixer& mixer, size_t frames)
{
    std::vector<float> heard;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (heard.size() < frames * 2 && std::chrono::steady_clock::now() < give_up) {
        const size_t n = std::min<size_t>(512, frames - heard.size() / 2);
        const std::vector<float> block = render(mixer, n);
        if (mixer.synth_loaded())
            heard.insert(heard.end(), block.begin(), block.end());
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return heard;
}

// A preparation held at a gate until the test opens it.
struct HeldPreparation {
    std::promise<void> gate;
    void prepare(Mixer& mixer)
    {
        mixer.prepare_synth([opened = gate.get_future().share()](const std::string& soundfont) {
            opened.wait();
            return Synth::create(soundfont, kMixRate);
        });
    }
};

} // namespace

TEST(Mixer, ASynthPreparedAheadPlaysTheFirstSongAsOneLoadedByIt)
{
    if (!have_soundfont())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    Mixer loaded_by_song;
    const std::vector<float> expected = play_song(loaded_by_song, notes_song(-1), 22050);
    ASSERT_GT(peak_of(expected), 0.01f);

    Mixer prepared;
    prepared.prepare_synth();
    prepared.prepare_synth(); // a second call neither waits nor loads again
    // The device pulls sound before the first song: the synth does not run ahead meanwhile.
    (void)render(prepared, 4410);
    std::string error;
    prepared.midi_play(prepared.create_midi(parse_midi(notes_song(-1), error)), 0);
    EXPECT_TRUE(same_samples(heard_once_the_synth_is_in(prepared, 22050), expected));
    EXPECT_TRUE(prepared.synth_has_sound());
}

TEST(Mixer, ASongStartedWhileItsSynthLoadsIsNotWaitedForAndBeginsWholeWhenItArrives)
{
    if (!have_soundfont())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    // Played from its second note: the violin it chose at its first tick must still hold, where
    // a synth handed only what follows the start would play the piano.
    std::string error;
    const auto start = [&](Mixer& mixer, int programs) {
        const VoiceId id = mixer.create_midi(parse_midi(notes_song(programs), error));
        mixer.midi_set_start_point(id, 48);
        mixer.midi_play(id, 0);
        return id;
    };
    Mixer loaded_by_song;
    start(loaded_by_song, 40);
    const std::vector<float> expected = render(loaded_by_song, 22050);
    start(loaded_by_song, -1);
    ASSERT_FALSE(same_samples(expected, render(loaded_by_song, 22050)));

    Mixer mixer;
    HeldPreparation held;
    held.prepare(mixer);
    const VoiceId id = start(mixer, 40); // the song's creation does not wait for the synth
    // The device's thread keeps pulling while the soundfont loads: silence, the song at its start.
    EXPECT_EQ(peak_of(render(mixer, 4410)), 0.0f);
    int32_t position = -1;
    EXPECT_TRUE(mixer.midi_status(id, &position, nullptr));
    EXPECT_EQ(position, 48);
    EXPECT_FALSE(mixer.synth_loaded());

    held.gate.set_value();
    EXPECT_TRUE(same_samples(heard_once_the_synth_is_in(mixer, 22050), expected));
}

TEST(Mixer, RunByTheCallersClockASongWaitsForItsSynthSoItsTimeStaysExact)
{
    Mixer loaded_by_song;
    std::string error;
    const VoiceId reference = loaded_by_song.create_midi(parse_midi(notes_song(40), error));
    loaded_by_song.midi_play(reference, 0);
    std::vector<float> expected;
    loaded_by_song.set_listener(
        [&](std::span<const float> block) { expected.insert(expected.end(), block.begin(), block.end()); });
    loaded_by_song.advance(22050);
    int32_t expected_position = 0;
    ASSERT_TRUE(loaded_by_song.midi_status(reference, &expected_position, nullptr));

    Mixer mixer;
    HeldPreparation held;
    held.prepare(mixer);
    mixer.advance(4410); // no song started: nothing waits for the synth
    EXPECT_FALSE(mixer.synth_loaded());
    const VoiceId id = mixer.create_midi(parse_midi(notes_song(40), error));
    mixer.midi_play(id, 0);
    std::vector<float> heard;
    mixer.set_listener([&](std::span<const float> block) { heard.insert(heard.end(), block.begin(), block.end()); });
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        held.gate.set_value();
    });
    mixer.advance(22050);
    opener.join();
    EXPECT_TRUE(mixer.synth_loaded());
    EXPECT_TRUE(same_samples(heard, expected));
    int32_t position = 0;
    EXPECT_TRUE(mixer.midi_status(id, &position, nullptr));
    EXPECT_EQ(position, expected_position);
}

TEST(Mixer, TheSoundfontNamedLastIsTheOneLoadedEvenWhenAnotherWasBeingPrepared)
{
    Mixer mixer;
    mixer.prepare_synth();
    mixer.set_soundfont("/nonexistent/none.sf2");
    std::string error;
    ASSERT_NE(mixer.create_midi(parse_midi(one_bar_song(), error)), kNoVoice);
    EXPECT_FALSE(mixer.synth_has_sound());
    EXPECT_NE(mixer.synth_message().find("/nonexistent/none.sf2"), std::string::npos);

    // A preparation left unused (a program that never plays a song) ends with its mixer.
    Mixer unused;
    unused.prepare_synth();
}

TEST(Mixer, ASongStartsEveryChannelOnItsDefaultProgramWhateverTheSongBeforeChose)
{
    if (!have_soundfont())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    // The same history before each: a song that chose a violin for the first channel.
    const auto after_violin = [](const Bytes& song) {
        Mixer mixer;
        (void)play_song(mixer, notes_song(40), 22050);
        return play_song(mixer, song, 22050);
    };
    const std::vector<float> by_default = after_violin(notes_song(-1));
    const std::vector<float> chosen = after_violin(notes_song(0));
    EXPECT_GT(peak_of(by_default), 0.01f);
    EXPECT_TRUE(same_samples(by_default, chosen));
    EXPECT_FALSE(same_samples(by_default, after_violin(notes_song(40))));
}

namespace {

// Samples the listener heard, with the caller's clock running the mixer.
struct Heard {
    std::vector<float> samples;
    explicit Heard(Mixer& mixer)
    {
        mixer.set_listener(
            [this](std::span<const float> block) { samples.insert(samples.end(), block.begin(), block.end()); });
    }
};

// The default soundfont under another name, so that naming it is a change of soundfont.
std::string default_soundfont_by_another_name()
{
    const std::string path = DefaultSoundFont();
    const size_t slash = path.rfind('/');
    return path.substr(0, slash) + "/." + path.substr(slash);
}

} // namespace

TEST(Mixer, ASoundfontNamedWhileTheSynthIsPreparedIsPreparedInsteadAndTheSongWaitingForItPlays)
{
    if (!have_soundfont())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    Mixer mixer;
    std::promise<void> gate;
    std::vector<std::string> asked;
    std::mutex asked_lock;
    mixer.prepare_synth([&, opened = gate.get_future().share()](const std::string& soundfont) {
        {
            std::lock_guard guard(asked_lock);
            asked.push_back(soundfont);
        }
        if (soundfont == DefaultSoundFont())
            opened.wait(); // the first preparation is still loading when the new soundfont is named
        return Synth::create(soundfont, kMixRate);
    });
    std::string error;
    const VoiceId id = mixer.create_midi(parse_midi(notes_song(-1), error));
    mixer.midi_play(id, 0);
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gate.set_value();
    });
    const std::string renamed = default_soundfont_by_another_name();
    mixer.set_soundfont(renamed);
    opener.join();
    Heard heard(mixer);
    mixer.advance(22050);
    EXPECT_TRUE(mixer.synth_has_sound()) << mixer.synth_message();
    EXPECT_NE(mixer.synth_message().find(renamed), std::string::npos) << mixer.synth_message();
    EXPECT_GT(peak_of(heard.samples), 0.01f);
    std::lock_guard guard(asked_lock);
    EXPECT_EQ(asked, (std::vector<std::string> { DefaultSoundFont(), renamed }));
}

TEST(Mixer, ASoundfontNamedBeforeTheFirstSongReplacesTheSynthPreparedAndAlreadyTakenIn)
{
    Mixer mixer;
    mixer.prepare_synth();
    // The device pulls sound until the prepared synth is in, no song made yet.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!mixer.synth_loaded() && std::chrono::steady_clock::now() < give_up) {
        (void)render(mixer, 512);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(mixer.synth_loaded());
    mixer.set_soundfont("/nonexistent/none.sf2");
    std::string error;
    const VoiceId id = mixer.create_midi(parse_midi(one_bar_song(), error));
    mixer.midi_play(id, 0);
    mixer.advance(512);
    EXPECT_FALSE(mixer.synth_has_sound());
    EXPECT_NE(mixer.synth_message().find("/nonexistent/none.sf2"), std::string::npos) << mixer.synth_message();
    // Once a song has been made, the synth keeps its soundfont.
    mixer.set_soundfont(DefaultSoundFont());
    mixer.advance(512);
    EXPECT_NE(mixer.synth_message().find("/nonexistent/none.sf2"), std::string::npos) << mixer.synth_message();
}

TEST(Mixer, ASongOfOneTickRestartedEveryFrameReadsItsInstrumentsFromTheSoundfontOnce)
{
    if (!have_soundfont())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    // Every program, one after another, in the song's only tick.
    Bytes track;
    for (int program = 0; program < 128; ++program)
        ev(track, 0, { 0xC0, static_cast<uint8_t>(program) });
    end_track(track, 1);
    const Bytes song = midi_file(0, 96, { track });
    std::string error;
    Mixer mixer;
    const VoiceId id = mixer.create_midi(parse_midi(song, error));
    ASSERT_NE(id, kNoVoice) << error;
    ASSERT_TRUE(mixer.synth_has_sound()) << mixer.synth_message();
    // As the game's music does each frame: a song that has ended starts again, played twice.
    int restarts = 0;
    uint64_t read_by_the_first_frame = 0;
    for (int frame = 0; frame < 300; ++frame) {
        if (!mixer.midi_status(id, nullptr, nullptr)) {
            mixer.midi_play(id, 1);
            ++restarts;
        }
        mixer.advance_ms(1000.0 / 60.0);
        if (frame == 0) {
            read_by_the_first_frame = SoundFontBytesRead();
        } else if (SoundFontBytesRead() != read_by_the_first_frame) {
            ADD_FAILURE() << "frame " << frame << " read " << SoundFontBytesRead() - read_by_the_first_frame
                          << " more bytes of the soundfont";
            break;
        }
    }
    EXPECT_EQ(restarts, 300); // ended within every frame
}
