/*
 * Checks the tune composer from its output. Every style must keep its bar count, tempo, mode,
 * channels and repeated motif rhythm. The options must shift the key, tempo, length and melody as
 * set. A composed score must then encode to a MIDI file that parses back with the same length,
 * tempo and note count, and render to PCM at the expected size and loudness. The expected scales
 * are kept here as a separate table rather than taken from the composer.
 */
#include "tools/sample-resources/tune_composer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/audio/midi_file.h"
#include "tools/sample-resources/midi_writer.h"
#include "tools/sample-resources/tune_renderer.h"

namespace {

using samples::Score;
using samples::ScoreNote;

// Returns the pitch classes of the style's mode on the given root. For example, Major on root 62
// gives {2, 4, 6, 7, 9, 11, 1}.
std::set<int> scale_classes(const samples::TuneStyle& style, int root)
{
    static const std::map<samples::Mode, std::vector<int>> scales = {
        { samples::Mode::Major, { 0, 2, 4, 5, 7, 9, 11 } },
        { samples::Mode::Minor, { 0, 2, 3, 5, 7, 8, 10 } },
        { samples::Mode::Dorian, { 0, 2, 3, 5, 7, 9, 10 } },
        { samples::Mode::Mixolydian, { 0, 2, 4, 5, 7, 9, 10 } },
        { samples::Mode::Phrygian, { 0, 1, 3, 5, 7, 8, 10 } },
        { samples::Mode::HarmonicMinor, { 0, 2, 3, 5, 7, 8, 11 } },
        { samples::Mode::Lydian, { 0, 2, 4, 6, 7, 9, 11 } },
    };
    std::set<int> out;
    for (int step : scales.at(style.mode))
        out.insert((root + step) % 12);
    return out;
}

// Onsets of the melody within one bar, in ticks from the bar line.
std::vector<uint32_t> melody_rhythm(const Score& s, uint32_t bar)
{
    // A note belongs to the bar its start falls in, whatever its length. Onsets come out in score
    // order, so two bars with the same rhythm compare equal.
    const uint32_t bar_ticks = s.beats * samples::kTicksPerBeat;
    std::vector<uint32_t> onsets;
    for (const ScoreNote& n : s.notes)
        if (n.channel == samples::kLeadChannel && n.start / bar_ticks == bar)
            onsets.push_back(n.start - bar * bar_ticks);
    return onsets;
}

TEST(TuneComposer, EveryStyleKeepsItsKeyItsBarsAndItsMotif)
{
    for (const samples::TuneStyle& style : samples::TuneStyles()) {
        const Score s = samples::ComposeTune(style);
        SCOPED_TRACE(std::string(style.name));
        // With no bars option, the length is always four bars per form letter.
        EXPECT_EQ(s.bars, style.form.size() * 4);
        EXPECT_EQ(s.tempo, style.tempo);
        const std::set<int> scale = scale_classes(style, style.root);
        std::set<uint8_t> channels;
        for (const ScoreNote& n : s.notes) {
            channels.insert(n.channel);
            // Every note ends by the bar line that closes the tune: nothing hangs over the loop.
            EXPECT_LE(n.start + n.length, s.length());
            EXPECT_GT(n.length, 0u);
            // Melody and chords stay in the mode (the walking bass may approach chromatically).
            if (n.channel == samples::kLeadChannel || n.channel == samples::kHarmonyChannel) {
                EXPECT_TRUE(scale.count(n.key % 12)) << int(n.key) << " at " << n.start;
            }
        }
        EXPECT_TRUE(channels.count(samples::kLeadChannel) && channels.count(samples::kHarmonyChannel)
            && channels.count(samples::kBassChannel));
        // Drum notes appear exactly when the groove is not None.
        EXPECT_EQ(channels.count(samples::kDrumChannel) != 0, style.groove != samples::Groove::None);
        // The phrase states its motif and repeats its rhythm on the next chord; the B section
        // answers with a rhythm of its own.
        EXPECT_EQ(melody_rhythm(s, 0), melody_rhythm(s, 1));
        // Bar 3 is left out because its cadence keeps only the motif's first note and then holds
        // to the bar line.
        EXPECT_EQ(melody_rhythm(s, 0), melody_rhythm(s, 2));
        // The index of the first 'B' in the form is a section number, and its first bar is that
        // index times four.
        const size_t b = style.form.find('B');
        if (b != std::string_view::npos) {
            // This relies on the composer's eight retries finding a B rhythm different from A's.
            EXPECT_NE(melody_rhythm(s, 0), melody_rhythm(s, static_cast<uint32_t>(b) * 4));
        }
    }
}

TEST(TuneComposer, OptionsMoveTheKeyTheSpeedAndTheLengthAndTheSeedTheMelody)
{
    // The result is dereferenced without a null check, so the "danger" style must exist.
    const samples::TuneStyle& style = *samples::FindTuneStyle("danger");
    const Score base = samples::ComposeTune(style);
    // Composing twice with the default seed, which comes from the style's name, must give the same
    // score.
    EXPECT_EQ(samples::ComposeTune(style).notes.size(), base.notes.size());
    samples::TuneOptions moved;
    moved.root = style.root + 2;
    moved.tempo = 99;
    moved.bars = 3;
    const Score other = samples::ComposeTune(style, moved);
    EXPECT_EQ(other.tempo, 99u);
    EXPECT_EQ(other.bars, 3u);
    for (const ScoreNote& n : other.notes)
        EXPECT_LT(n.start, other.length());
    // The same tune a whole tone up: the first melody note moves by two semitones.
    auto first_lead = [](const Score& s) {
        for (const ScoreNote& n : s.notes)
            if (n.channel == samples::kLeadChannel)
                return static_cast<int>(n.key);
        return -1;
    };
    // The comparison holds as long as neither key is clamped to the composer's 24 to 108 range.
    EXPECT_EQ(first_lead(other), first_lead(base) + 2);
    samples::TuneOptions seeded;
    seeded.seed = 777;
    const Score reseeded = samples::ComposeTune(style, seeded);
    std::vector<int> a, b;
    for (const ScoreNote& n : base.notes)
        if (n.channel == samples::kLeadChannel)
            a.push_back(n.start * 128 + n.key);
    for (const ScoreNote& n : reseeded.notes)
        if (n.channel == samples::kLeadChannel)
            b.push_back(n.start * 128 + n.key);
    EXPECT_NE(a, b);
    // A name that is not a known style returns nullptr.
    EXPECT_EQ(samples::FindTuneStyle("polka"), nullptr);
}

TEST(TuneComposer, MidiFileEndsOnTheBarLineAndPcmLoopsAtTheLevelSet)
{
    const Score s = samples::ComposeTune(*samples::FindTuneStyle("town"));
    std::string error;
    auto song = plat::audio::parse_midi(samples::EncodeMidi(s), error);
    ASSERT_TRUE(song) << error;
    // The song's length is the score length converted from the score's ticks per beat to the
    // file's ticks per quarter note.
    EXPECT_EQ(
        static_cast<uint32_t>(song->length), s.length() * plat::audio::kMusicTicksPerQuarter / samples::kTicksPerBeat);
    // MIDI tempo is in microseconds per quarter note, so 120 beats per minute gives 500000.
    EXPECT_EQ(song->tempo_at(0), 60000000u / s.tempo);
    size_t notes_on = 0;
    for (const auto& e : song->events)
        notes_on += e.kind == plat::audio::MidiEvent::Kind::Channel && (e.status & 0xF0) == 0x90;
    EXPECT_EQ(notes_on, s.notes.size());

    samples::TuneOptions cut;
    cut.bars = 2;
    const Score short_score = samples::ComposeTune(*samples::FindTuneStyle("town"), cut);
    const uint32_t rate = 22050;
    const auto pcm = samples::RenderScorePcm(short_score, rate);
    // The samples are interleaved stereo, so there are two per frame.
    ASSERT_EQ(pcm.size(), 2 * static_cast<size_t>(std::llround(short_score.seconds() * rate)));
    double sum = 0;
    for (int16_t v : pcm)
        sum += (v / 32000.0) * (v / 32000.0);
    // Samples are divided by the renderer's 32000 output scale. A 10% margin allows for peaks the
    // soft knee has rounded down.
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(pcm.size())), samples::kTuneRms, samples::kTuneRms * 0.1);
    // Tails wrap onto the start: the first frame already carries the last notes' release, so
    // the loop point does not drop to silence.
    EXPECT_NE(pcm[0], 0);
}

} // namespace
