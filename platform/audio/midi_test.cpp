/*
 * Checks the MIDI file parser and the sequencer clock against small hand-built files. The
 * sequencer tests move time only through advance(), in frames at 44.1 kHz, then check the
 * music-time position and repeats that status() derives, or the frame on which each message
 * reaches a recording target. Frame counts follow from the default 120 bpm: one quarter, 768 music
 * ticks, lasts 22050 frames, and a tick about 28.7 frames.
 */
#include "platform/audio/midi_file.h"
#include "platform/audio/midi_sequencer.h"

#include <gtest/gtest.h>

#include "platform/audio/test_sounds.h"

using namespace plat::audio;
using namespace plat::audio::test;

namespace {

// Fails the calling test with the parser's message when the bytes are refused, but still returns
// the null, so callers that go on must ASSERT on it.
std::shared_ptr<const MidiSong> parse(const Bytes& bytes)
{
    std::string error;
    auto song = parse_midi(bytes, error);
    EXPECT_TRUE(song) << error;
    return song;
}

// Records what the sequencer sends, with the frame each message falls on.
struct Recorder final : MidiTarget {
    struct Sent {
        size_t frame;
        std::string what;
    };
    std::vector<Sent> sent;
    size_t frame = 0;
    void send(const MidiEvent& e, const MidiSong&) override
    {
        // Channel messages are kept as decimal status and first data byte, so 0x90 with note 60
        // reads "144:60"; the second data byte is not kept.
        if (e.kind == MidiEvent::Kind::Channel)
            sent.push_back({ frame, std::to_string(e.status) + ":" + std::to_string(e.data1) });
        else if (e.kind == MidiEvent::Kind::Tempo)
            sent.push_back({ frame, "tempo:" + std::to_string(e.value) });
        else
            sent.push_back({ frame, "sysex" });
    }
    void notes_off() override { sent.push_back({ frame, "off" }); }
    void reset(const MidiSong&) override { sent.push_back({ frame, "reset" }); }
    // The only place the frame count moves, so each message is stamped with the frames rendered
    // before it was sent.
    void render(size_t frames) override { frame += frames; }
};

constexpr size_t kBar = 88200; // one bar of one_bar_song: 2 seconds at 44.1 kHz

} // namespace

TEST(MidiFile, ConvertsTicksToMusicTimeAndMergesTracks)
{
    auto song = parse(one_bar_song());
    ASSERT_TRUE(song);
    EXPECT_EQ(song->length, 4 * 768);
    ASSERT_EQ(song->events.size(), 9u);
    EXPECT_EQ(song->events[2].time, 768); // first note-off after one quarter
    EXPECT_EQ(song->events[2].status, 0x80);

    // Format 1: tempo map in track 0, notes with running status in track 1, 480 ticks a quarter.
    Bytes conductor;
    tempo(conductor, 0, 250000);
    tempo(conductor, 960, 1000000);
    end_track(conductor, 0);
    Bytes notes;
    ev(notes, 0, { 0x91, 64, 90 });
    ev(notes, 480, { 64, 0 }); // running status: note-on velocity 0
    ev(notes, 0, { 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7 }); // GM reset
    ev(notes, 1440, { 0xE1, 0x00, 0x40 });
    end_track(notes, 0);
    song = parse(midi_file(1, 480, { conductor, notes }));
    ASSERT_TRUE(song);
    // The length comes from the notes track: deltas 480 + 0 + 1440 = 1920 file ticks, four
    // quarters, past the conductor's end at 960.
    EXPECT_EQ(song->length, 4 * 768);
    EXPECT_EQ(song->tempo_at(0), 250000u);
    // The change at 960 file ticks is two quarters in, music time 1536, so 1535 still has the
    // first tempo.
    EXPECT_EQ(song->tempo_at(2 * 768 - 1), 250000u);
    EXPECT_EQ(song->tempo_at(2 * 768), 1000000u);
    ASSERT_EQ(song->sysex.size(), 1u);
    // The stored body drops the leading F0, the 0x05 length byte and the closing F7.
    EXPECT_EQ(song->sysex[0], (Bytes { 0x7E, 0x7F, 0x09, 0x01 }));
    EXPECT_EQ(song->events[2].time, 768); // after the tempo and the note-on at 0
    EXPECT_EQ(song->events[2].status, 0x91);
    EXPECT_EQ(song->events[2].data2, 0);
}

TEST(MidiFile, RefusesMalformedFilesWithoutReadingPastThem)
{
    Bytes good = one_bar_song();
    struct Case {
        const char* name;
        Bytes bytes;
    };
    auto changed = [&](size_t at, uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    // Dropping the last five bytes leaves the track's declared length reaching past the data.
    Bytes cut_track(good.begin(), good.end() - 5);
    Bytes long_vlq;
    ev(long_vlq, 0, { 0x90, 60, 100 });
    // The continuation bit is set in four bytes in a row, so the delta would need a fifth byte.
    long_vlq.insert(long_vlq.end(), { 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 60, 0 });
    Bytes no_status;
    ev(no_status, 0, { 60, 100 });
    Bytes realtime;
    ev(realtime, 0, { 0xF8 });
    Bytes meta_past_end;
    ev(meta_past_end, 0, { 0xFF, 0x01, 0x7F, 'x' });
    Bytes sysex_past_end;
    ev(sysex_past_end, 0, { 0xF0, 0x40, 0x01 });
    Bytes note_cut;
    ev(note_cut, 0, { 0x90, 60 });
    // Header offsets follow the standard layout: byte 7 is the low byte of the header size, byte 9
    // of the format, and 12 and 13 hold the division.
    const Case cases[] = {
        { "empty", {} },
        { "not MIDI", changed(0, 'X') },
        { "format 2", changed(9, 2) },
        { "zero division",
            [&] {
                Bytes b = changed(12, 0);
                b[13] = 0;
                return b;
            }() },
        { "header size past the end", changed(7, 0xF0) },
        { "track past the end", cut_track },
        { "no tracks", midi_file(0, 96, {}) },
        { "five-byte delta", midi_file(0, 96, { long_vlq }) },
        { "data without status", midi_file(0, 96, { no_status }) },
        { "real-time byte", midi_file(0, 96, { realtime }) },
        { "meta past its track", midi_file(0, 96, { meta_past_end }) },
        { "sysex past its track", midi_file(0, 96, { sysex_past_end }) },
        { "note cut short", midi_file(0, 96, { note_cut }) },
    };
    for (const Case& c : cases) {
        std::string error;
        // Each case must be refused and must also leave a non-empty message.
        EXPECT_FALSE(parse_midi(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(MidiSequencer, SongWithoutRepeatsEndsAtItsLength)
{
    MidiSequencer seq(parse(one_bar_song()));
    int32_t position = -1;
    uint32_t repeats = 99;
    EXPECT_FALSE(seq.status(&position, &repeats)); // not started
    seq.play(0, nullptr);
    EXPECT_TRUE(seq.status(&position, &repeats));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(repeats, 0u);
    // Half a bar, 44100 frames, is two quarters at 120 bpm.
    seq.advance(kBar / 2, nullptr);
    EXPECT_TRUE(seq.status(&position, nullptr));
    EXPECT_EQ(position, 2 * 768);
    // One frame short of the bar gives 3071 ticks, since only whole ticks count and the fraction
    // stays in the clock.
    seq.advance(kBar / 2 - 1, nullptr);
    EXPECT_TRUE(seq.status(&position, nullptr));
    EXPECT_EQ(position, 4 * 768 - 1);
    seq.advance(1, nullptr);
    // With no repeats, status turns false once the position reaches the length.
    EXPECT_FALSE(seq.status(&position, nullptr));
    EXPECT_EQ(position, 4 * 768);
    EXPECT_FALSE(seq.sounding());
    seq.advance(kBar * 3, nullptr); // the clock runs on; the position stays at the length
    EXPECT_FALSE(seq.status(&position, nullptr));
    EXPECT_EQ(position, 4 * 768);
    // Elapsed counts all four bars even though the song stopped sounding after the first.
    EXPECT_EQ(seq.elapsed(), 4 * 4 * 768);
}

TEST(MidiSequencer, RepeatsCountDownAndWrapThePosition)
{
    MidiSequencer seq(parse(one_bar_song()));
    seq.play(2, nullptr);
    int32_t position = 0;
    uint32_t repeats = 0;
    struct Step {
        size_t frames;
        bool playing;
        int32_t position;
        uint32_t repeats;
    };
    // With no loop points set, the whole 3072-tick song repeats; after 1.25 bars elapsed is 3840,
    // one span has passed, so the position is 768 with one repeat left.
    const Step steps[] = {
        { kBar, true, 4 * 768, 2 }, // exactly at the loop end: nothing used up yet
        { kBar / 4, true, 768, 1 },
        { kBar, true, 768, 0 },
        { kBar / 2, true, 3 * 768, 0 },
        { kBar / 4, false, 4 * 768, 0 },
    };
    for (const Step& s : steps) {
        seq.advance(s.frames, nullptr);
        EXPECT_EQ(seq.status(&position, &repeats), s.playing) << seq.elapsed();
        EXPECT_EQ(position, s.position) << seq.elapsed();
        EXPECT_EQ(repeats, s.repeats) << seq.elapsed();
    }

    // play restarts the same sequencer from the start point with elapsed back at zero.
    seq.play(kRepeatInfinite, nullptr);
    seq.advance(kBar * 10 + kBar / 4, nullptr);
    EXPECT_TRUE(seq.status(&position, &repeats));
    EXPECT_EQ(position, 768);
    EXPECT_EQ(repeats, kRepeatInfinite);
    EXPECT_TRUE(seq.sounding());
}

TEST(MidiSequencer, LoopPointsAndStartPointUseMusicTime)
{
    MidiSequencer seq(parse(one_bar_song()));
    seq.set_loop_points(768, 2 * 768);
    seq.set_start_point(768 / 2);
    seq.play(1, nullptr);
    int32_t position = 0;
    uint32_t repeats = 0;
    // Start at 384, pass the loop end at 1536 (1152 ticks = 33075 frames), go round once more.
    seq.advance(33075 + 11025, nullptr); // +384 ticks
    EXPECT_TRUE(seq.status(&position, &repeats));
    // 384 + 1536 = 1920 is past the loop end; the single repeat takes one 768-tick span off,
    // giving 1152 with none left.
    EXPECT_EQ(position, 768 + 384);
    EXPECT_EQ(repeats, 0u);
    // Past both passes the song runs on to its end: 384 + 768 + 2304 ticks in all.
    seq.advance(kBar, nullptr);
    // Elapsed 4608 gives 384 + 4608 - 768 = 4224, past the 3072 length.
    EXPECT_FALSE(seq.status(&position, &repeats));
}

TEST(MidiSequencer, EventsFallOnTheirFramesAndFollowTempoChanges)
{
    Bytes t;
    ev(t, 0, { 0x90, 60, 100 });
    // At 96 file ticks a quarter, the file ends at 288, music time 2304, which becomes the loop
    // end when play is given a repeat.
    tempo(t, 96, 250000); // after one quarter at 120 bpm, twice as fast
    ev(t, 0, { 0x80, 60, 0 });
    ev(t, 96, { 0x90, 62, 100 });
    ev(t, 96, { 0x80, 62, 0 });
    end_track(t, 0);
    auto song = parse(midi_file(0, 96, { t }));
    ASSERT_TRUE(song);
    MidiSequencer seq(song);
    Recorder rec;
    seq.play(1, &rec);
    seq.advance(22050 + 11025 * 2 + 5, &rec); // one pass: 0.5 s + 2 x 0.25 s
    // The note-off at 2304 is missing: while looping, events at the loop end are not sent, and
    // notes_off releases the note instead.
    const std::vector<std::pair<size_t, std::string>> expected = {
        { 0, "reset" }, { 0, "144:60" }, { 22050, "tempo:250000" }, { 22050, "128:60" }, { 33075, "144:62" },
        { 44100, "off" }, // loop jump: notes released, back to tempo 120
        { 44100, "144:60" }, // the first note again
    };
    ASSERT_GE(rec.sent.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rec.sent[i].frame, expected[i].first) << i;
        EXPECT_EQ(rec.sent[i].what, expected[i].second) << i;
    }
    // The extra 5 frames go past the jump, and render saw each frame exactly once.
    EXPECT_EQ(rec.frame, 44105u); // every frame was rendered once
    // The second pass starts at 120 bpm again: its tempo change falls half a second in.
    rec.sent.clear();
    seq.advance(22050, &rec);
    ASSERT_FALSE(rec.sent.empty());
    // The jump restores the tempo in force at position 0, so the change again comes one quarter at
    // 120 bpm, 22050 frames, into the pass.
    EXPECT_EQ(rec.sent[0].frame, 44100u + 22050);
    EXPECT_EQ(rec.sent[0].what, "tempo:250000");

    seq.stop(&rec);
    EXPECT_FALSE(seq.status(nullptr, nullptr));
    // stop sends notes_off only because the song was still sounding.
    EXPECT_EQ(rec.sent.back().what, "off");
}

TEST(MidiSequencer, StartPointChasesProgramsAndControllers)
{
    Bytes t;
    ev(t, 0, { 0xC2, 40 });
    ev(t, 0, { 0xB2, 7, 90 });
    ev(t, 0, { 0x92, 60, 100 });
    ev(t, 192, { 0x82, 60, 0 });
    ev(t, 0, { 0x92, 62, 100 });
    end_track(t, 96);
    MidiSequencer seq(parse(midi_file(0, 96, { t })));
    // 768 music ticks is 96 file ticks here, which falls after the three events at 0 and before
    // the ones at 192.
    seq.set_start_point(768);
    Recorder rec;
    seq.play(0, &rec);
    seq.advance(1, &rec);
    std::vector<std::string> what;
    for (const auto& s : rec.sent)
        what.push_back(s.what);
    // The note-on before the start point is not replayed, and one frame does not reach the events
    // at music time 1536.
    EXPECT_EQ(what, (std::vector<std::string> { "reset", "194:40", "178:7" }));
}
