// The shipped set's effects and tunes, made from the real manifest and played through the game's
// own mixer on the null sink: levels, loudness, loop seams and that every effect is its own sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

#include "platform/audio/byte_reader.h"
#include "platform/audio/decoder.h"
#include "platform/audio/limiter.h"
#include "platform/audio/midi_file.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"
#include "platform/audio/volume.h"
#include "platform/audio/wav_reader.h"
#include "tools/sample-resources/generator.h"
#include "tools/sample-resources/manifest_reader.h"
#include "tools/sample-resources/test_file_bytes.h"

namespace {

namespace fs = std::filesystem;
using samples_test::ReadFileBytes;
using namespace plat::audio;

double to_db(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

// Mono view of interleaved stereo: the louder side, so a panned part still counts in full.
double rms(const std::vector<float>& stereo, size_t first, size_t frames)
{
    double sum = 0;
    const size_t end = std::min(first + frames, stereo.size() / 2);
    for (size_t i = first; i < end; ++i)
        sum += 0.5 * (stereo[2 * i] * stereo[2 * i] + stereo[2 * i + 1] * stereo[2 * i + 1]);
    return end > first ? std::sqrt(sum / static_cast<double>(end - first)) : 0;
}

struct Rendered {
    std::string name;
    std::vector<float> out; // interleaved stereo at the mix rate
    size_t loop = 0; // frame where the tune starts again
};

// Makes only the sound and music lines of the shipped manifest, once for every test here.
class ShippedAudio : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char* source = std::getenv("TESSALY_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        std::ifstream in(std::string(source) + "/tools/sample-resources/manifest.txt");
        std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        std::vector<samples::ManifestEntry> entries;
        std::string error;
        ASSERT_TRUE(samples::ParseManifest(text, entries, error)) << error;
        std::string audio_lines;
        size_t start = 0;
        for (size_t end = text.find('\n'); start < text.size(); end = text.find('\n', start)) {
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            if (line.find(" sound ") != std::string::npos || line.find(" music ") != std::string::npos)
                audio_lines += line + "\n";
            start = end + 1;
        }
        root_ = fs::temp_directory_path() / ("tessaly_audio_" + std::to_string(::getpid()));
        fs::create_directories(root_);
        const fs::path manifest = root_ / "manifest.txt";
        std::ofstream(manifest) << audio_lines;
        samples::GenerateOptions options;
        options.manifest = manifest.string();
        options.out_dir = (root_ / "out").string();
        options.pack = false;
        ASSERT_TRUE(samples::Generate(options, error)) << error;
        for (const auto& e : entries) {
            if (e.kind == "sound")
                effects_.push_back(e.path);
            else if (e.kind == "music")
                tunes_.push_back(e);
        }
    }

    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static fs::path loose(const std::string& game_name, const char* extension = nullptr)
    {
        std::string name = extension ? samples::ReplaceExtension(game_name, extension) : game_name;
        return samples::OutputPath((root_ / "out").string(), name);
    }

    static Rendered render_effect(const std::string& name)
    {
        Rendered r { name, {}, 0 };
        auto bytes = ReadFileBytes(loose(name));
        MemoryReader reader(bytes);
        std::string error;
        auto pcm = load_wav(reader, error);
        EXPECT_TRUE(pcm) << name << ": " << error;
        if (!pcm)
            return r;
        Mixer mixer;
        const size_t frames = static_cast<size_t>(pcm->frames() * kMixRate / pcm->rate) + 64;
        const VoiceId id = mixer.create_buffer(std::make_shared<PcmData>(std::move(*pcm)));
        mixer.play(id, false);
        r.out.resize(frames * 2);
        mixer.render(r.out.data(), frames);
        return r;
    }

    // Plays the tune the way the game keeps music going: the MIDI file with one repeat, the
    // stream looping, rendering through the loop point and a little past it.
    static Rendered render_tune(Mixer& mixer, const samples::ManifestEntry& e)
    {
        Rendered r { e.path, {}, 0 };
        std::string error;
        const bool ogg = e.param("format") == "ogg";
        if (ogg) {
            const auto bytes = ReadFileBytes(loose(e.path, ".ogg"));
            auto decoder = open_any_decoder(std::make_unique<MemoryReader>(bytes), error);
            EXPECT_TRUE(decoder) << e.path << ": " << error;
            if (!decoder)
                return r;
            // The stream's length is known only by decoding it through once.
            uint64_t frames = 0;
            std::vector<float> scratch(4096 * 2);
            while (size_t got = decoder->read(scratch.data(), 4096))
                frames += got;
            const uint32_t rate = decoder->rate();
            decoder = open_any_decoder(std::make_unique<MemoryReader>(bytes), error);
            const VoiceId id = mixer.create_stream(std::move(decoder));
            mixer.play(id, true);
            r.loop = static_cast<size_t>(frames * kMixRate / rate);
            r.out.resize((r.loop + kMixRate) * 2);
            mixer.render(r.out.data(), r.out.size() / 2);
            mixer.destroy(id);
            return r;
        }
        auto song = parse_midi(ReadFileBytes(loose(e.path, ".mid")), error);
        EXPECT_TRUE(song) << e.path << ": " << error;
        if (!song)
            return r;
        // One tempo throughout: the loop point in frames follows from the length in ticks.
        const double seconds = static_cast<double>(song->length) * song->tempo_at(0) / 1e6 / kMusicTicksPerQuarter;
        const VoiceId id = mixer.create_midi(song);
        mixer.midi_play(id, 1);
        r.loop = static_cast<size_t>(std::llround(seconds * kMixRate));
        r.out.resize((r.loop + kMixRate) * 2);
        mixer.render(r.out.data(), r.out.size() / 2);
        mixer.destroy(id);
        return r;
    }

    static fs::path root_;
    static std::vector<std::string> effects_;
    static std::vector<samples::ManifestEntry> tunes_;
};

fs::path ShippedAudio::root_;
std::vector<std::string> ShippedAudio::effects_;
std::vector<samples::ManifestEntry> ShippedAudio::tunes_;

// What an effect sounds like over time: loudness and brightness (zero crossings) per 10 ms.
struct Fingerprint {
    std::vector<double> level_db, crossings;
};

Fingerprint fingerprint(const std::vector<float>& stereo)
{
    Fingerprint f;
    const size_t window = kMixRate / 100;
    for (size_t first = 0; first + window <= stereo.size() / 2; first += window) {
        f.level_db.push_back(std::max(-60.0, to_db(rms(stereo, first, window))));
        size_t flips = 0;
        for (size_t i = first + 1; i < first + window; ++i)
            flips += (stereo[2 * i] >= 0) != (stereo[2 * i - 2] >= 0);
        f.crossings.push_back(static_cast<double>(flips) / static_cast<double>(window));
    }
    return f;
}

// 0 for the same sound. Loudness counts in decibels, brightness in octaves (a tone an octave
// up crosses zero twice as often), so a low thud and a high twang of one envelope differ.
double difference(const Fingerprint& a, const Fingerprint& b)
{
    const size_t n = std::max(a.level_db.size(), b.level_db.size());
    double level = 0, bright = 0;
    for (size_t i = 0; i < n; ++i) {
        const double la = i < a.level_db.size() ? a.level_db[i] : -60, lb = i < b.level_db.size() ? b.level_db[i] : -60;
        const double ca = i < a.crossings.size() ? a.crossings[i] : 0, cb = i < b.crossings.size() ? b.crossings[i] : 0;
        level += std::fabs(la - lb) / 60;
        if (std::max(la, lb) > -50)
            bright += std::fabs(std::log2((ca + 0.001) / (cb + 0.001))) / 8;
    }
    return (level + bright) / static_cast<double>(n);
}

TEST_F(ShippedAudio, EveryEffectPeaksNearMinusThreeDecibelsWithoutClipping)
{
    ASSERT_EQ(effects_.size(), 55u);
    for (const std::string& name : effects_) {
        const Rendered r = render_effect(name);
        float peak = 0;
        for (float s : r.out)
            peak = std::max(peak, std::fabs(s));
        EXPECT_NEAR(to_db(peak), -3.0, 0.5) << name;
        EXPECT_LT(peak, 0.99f) << name;
        // Starts and ends at silence: no click when it begins or stops.
        ASSERT_GE(r.out.size(), 4u);
        EXPECT_LT(std::fabs(r.out[0]), 0.01f) << name;
        EXPECT_LT(std::fabs(r.out[r.out.size() - 2]), 0.01f) << name;
    }
}

// Four players' blows, casts and pick-ups land in the same frame: the mix of them stays under full
// scale, where it would otherwise be cut flat, and they are levelled among themselves only as far
// as needed.
TEST_F(ShippedAudio, ManyEffectsStartedInOneFramePeakUnderFullScale)
{
    for (const size_t count : { size_t(4), size_t(12), effects_.size() }) {
        Mixer mixer;
        size_t frames = 0;
        float loudest_alone = 0;
        for (size_t i = 0; i < count; ++i) {
            const Rendered alone = render_effect(effects_[i]);
            for (const float s : alone.out)
                loudest_alone = std::max(loudest_alone, std::fabs(s));
            frames = std::max(frames, alone.out.size() / 2);
            auto bytes = ReadFileBytes(loose(effects_[i]));
            MemoryReader reader(bytes);
            std::string error;
            auto pcm = load_wav(reader, error);
            ASSERT_TRUE(pcm) << effects_[i] << ": " << error;
            mixer.play(mixer.create_buffer(std::make_shared<PcmData>(std::move(*pcm))), false);
        }
        std::vector<float> out(frames * 2);
        mixer.render(out.data(), frames);
        float peak = 0;
        size_t at_full_scale = 0;
        for (const float s : out) {
            peak = std::max(peak, std::fabs(s));
            at_full_scale += std::fabs(s) >= 1.0f;
        }
        const float lowest_gain = mixer.take_lowest_effects_gain();
        std::printf("%2zu effects at once: peak %5.1f dBFS, levelled at most %4.1f dB, the whole mix %4.1f dB\n", count,
            to_db(peak), -to_db(lowest_gain), std::max(0.0, -to_db(mixer.take_lowest_limiter_gain())));
        EXPECT_EQ(at_full_scale, 0u) << count << " effects";
        EXPECT_LE(peak, kLimiterCeiling * 1.000001f) << count << " effects";
        EXPECT_GE(peak, loudest_alone) << count << " effects: the pile-up plays quieter than one of them alone";
    }
}

TEST_F(ShippedAudio, NoTwoEffectsAreTheSameSound)
{
    std::vector<Fingerprint> prints;
    for (const std::string& name : effects_)
        prints.push_back(fingerprint(render_effect(name).out));
    double closest = 1e9;
    std::string pair;
    for (size_t i = 0; i < prints.size(); ++i) {
        for (size_t j = i + 1; j < prints.size(); ++j) {
            const double d = difference(prints[i], prints[j]);
            EXPECT_GT(d, 0.08) << effects_[i] << " and " << effects_[j] << " sound alike";
            if (d < closest) {
                closest = d;
                pair = effects_[i] + " / " + effects_[j];
            }
        }
    }
    std::printf("closest effects: %s (%.3f)\n", pair.c_str(), closest);
}

TEST_F(ShippedAudio, TunesShareOneLoudnessLoopWithoutASeamAndLeaveRoomForEffects)
{
    ASSERT_EQ(tunes_.size(), 23u);
    Mixer mixer;
    std::map<std::string, double> loudness;
    for (const auto& e : tunes_) {
        const Rendered r = render_tune(mixer, e);
        ASSERT_GT(r.loop, kMixRate) << e.path;
        if (e.param("format") != "ogg" && !mixer.synth_has_sound()) {
            std::printf(
                "%s: no soundfont (%s), MIDI level not measured\n", e.path.c_str(), mixer.synth_message().c_str());
            continue;
        }
        const double whole = rms(r.out, 0, r.loop);
        loudness[e.path] = to_db(whole);
        // Around the loop point: the level just before and just after stays the same.
        const size_t span = kMixRate / 2;
        const double before = to_db(rms(r.out, r.loop - span, span)), after = to_db(rms(r.out, r.loop, span));
        std::printf("%-34s %6.1f dB RMS, seam %6.1f -> %6.1f dB\n", e.path.c_str(), to_db(whole), before, after);
        EXPECT_NEAR(before, after, 6.0) << e.path;
        EXPECT_GT(after, to_db(whole) - 12) << e.path << ": a gap after the loop point";
        EXPECT_GT(before, to_db(whole) - 12) << e.path << ": the tune fades before its loop point";
    }
    if (loudness.empty())
        GTEST_SKIP() << "no tune could be measured";
    // The styles' levels are set for the full bank; the small fallback voices its instruments
    // at other levels, so there only the seams are held to.
    if (mixer.synth_message().find(kFullSoundFont) == std::string::npos)
        GTEST_SKIP() << "levels are set for " << kFullSoundFont << "; " << mixer.synth_message();
    auto [low, high] = std::minmax_element(
        loudness.begin(), loudness.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LE(high->second - low->second, 3.0) << "quietest " << low->first << ", loudest " << high->first;

    // At the option file's default volumes (music 70, effects 100) the quietest effect's loudest
    // moment stands clear of the loudest tune.
    const double music = high->second + to_db(attenuation_to_gain(percent_to_attenuation(70)));
    for (const std::string& name : effects_) {
        const Rendered r = render_effect(name);
        double loudest = 0;
        for (size_t first = 0; first + kMixRate / 50 <= r.out.size() / 2; first += kMixRate / 100)
            loudest = std::max(loudest, rms(r.out, first, kMixRate / 50));
        EXPECT_GT(to_db(loudest), music + 3) << name << " is lost under the music";
    }
}

// Music and effects share one mix: at full volume a tune sits about as loud as the effects (the
// option file's music volume then sets it under them), and its loudest moments keep a decibel clear
// of full scale with either bank, by the synth's own level and not by the mix's limiter. The styles'
// loudness is set for the full bank; the small fallback voices its instruments at other levels.
TEST_F(ShippedAudio, AtFullVolumeTunesSitNearTheEffectsWithoutNearingFullScale)
{
    std::vector<double> effect_db;
    for (const std::string& name : effects_) {
        const Rendered r = render_effect(name);
        effect_db.push_back(to_db(rms(r.out, 0, r.out.size() / 2)));
    }
    std::sort(effect_db.begin(), effect_db.end());
    const double effects = effect_db[effect_db.size() / 2];
    std::printf("effects: median %.1f dB RMS (%.1f to %.1f)\n", effects, effect_db.front(), effect_db.back());
    bool streams_measured = false;
    size_t banks = 0;
    for (const std::string soundfont : { kFullSoundFont, kSmallSoundFont }) {
        if (!std::ifstream(soundfont).good()) {
            std::printf("%s is not installed: its tunes are not measured\n", soundfont.c_str());
            continue;
        }
        ++banks;
        const bool full = soundfont == kFullSoundFont;
        Mixer mixer;
        mixer.set_soundfont(soundfont);
        for (const auto& e : tunes_) {
            // The streamed tunes do not play through the synth: measured once.
            const bool ogg = e.param("format") == "ogg";
            if (ogg && streams_measured)
                continue;
            mixer.take_lowest_limiter_gain();
            const Rendered r = render_tune(mixer, e);
            ASSERT_GT(r.loop, 0u) << e.path;
            float peak = 0;
            for (size_t i = 0; i < 2 * r.loop; ++i)
                peak = std::max(peak, std::fabs(r.out[i]));
            const double loud = to_db(rms(r.out, 0, r.loop));
            std::printf("%-34s %-6s %6.1f dB RMS, peak %6.1f dBFS\n", e.path.c_str(),
                ogg        ? "stream"
                    : full ? "full"
                           : "small",
                loud, to_db(peak));
            const float limited = mixer.take_lowest_limiter_gain();
            EXPECT_EQ(limited, 1.0f) << e.path << " reached the mix's limiter, which took " << -to_db(limited)
                                     << " dB off its loudest moment";
            EXPECT_LE(to_db(peak), -1.0) << e.path;
            if (full || ogg) {
                EXPECT_NEAR(loud, effects, 6.0) << e.path;
            }
        }
        streams_measured = true;
    }
    if (banks == 0)
        GTEST_SKIP() << "no soundfont installed";
}

} // namespace
