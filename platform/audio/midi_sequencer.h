#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/midi_file.h"

// Plays one song in music time and keeps the clock the engine asks about: where the song is,
// how many repeats are left, whether it still sounds. The clock runs by frames at the mixer
// rate, never by wall time, so a test can step it exactly.
namespace plat::audio {

inline constexpr uint32_t kRepeatInfinite = 0xFFFFFFFF;

// Where the sequencer's events go: the synth while this song owns it, nothing otherwise.
class MidiTarget {
public:
    virtual ~MidiTarget() = default;
    virtual void send(const MidiEvent& event, const MidiSong& song) = 0;
    virtual void notes_off() = 0; // release every sounding note (loop jumps and the song's end)
    virtual void reset(const MidiSong& song) = 0; // back to power-on state before the song starts
    virtual void render(size_t frames) = 0; // produce the next frames of sound
};

class MidiSequencer {
public:
    explicit MidiSequencer(std::shared_ptr<const MidiSong> song, uint32_t sample_rate = 44100);

    const MidiSong& song() const { return *song_; }
    int32_t length() const { return song_->length; }

    // Where the next play starts, and the span that repeats (end 0 = the song's length).
    void set_start_point(int32_t time);
    void set_loop_points(int32_t start, int32_t end);

    // Starts from the start point; the span repeats `repeats` more times (kRepeatInfinite: forever).
    // Restarts when already playing.
    void play(uint32_t repeats, MidiTarget* target);
    void stop(MidiTarget* target);
    // Hands a target that was not there at play() the state the song sets up before where it is
    // now: a reset, then the programs, controllers and system-exclusive messages up to there.
    void join(MidiTarget& target);
    bool started() const { return started_; }
    bool sounding() const { return sounding_; }

    // Music time since the play began; keeps running after the song ends, as a performance does.
    int64_t elapsed() const { return elapsed_; }

    // Position and repeats left computed from the elapsed time; true while a repeat is left or
    // the position is still below the length. False when not started.
    bool status(int32_t* position, uint32_t* repeats_left) const;

    // Advances the clock by frames, dispatching events on time to target (null: silent, the clock
    // still runs) and asking it to render the frames between events.
    void advance(size_t frames, MidiTarget* target);

private:
    int32_t loop_end() const;
    void set_tempo(uint32_t tempo);
    int64_t tick_cost() const { return int64_t { tempo_ } * rate_; }
    size_t frames_until(int64_t ticks) const;
    void run_clock(size_t frames);

    std::shared_ptr<const MidiSong> song_;
    int64_t rate_;
    int32_t start_point_ = 0;
    int32_t loop_start_ = 0;
    int32_t loop_end_ = 0;
    uint32_t repeats_ = 0; // as given to play, for status
    uint32_t repeats_to_play_ = 0; // counts down as the sequencer jumps back
    bool started_ = false;
    bool sounding_ = false;
    int64_t position_ = 0; // where the sequencer is in the song
    int64_t elapsed_ = 0;
    int64_t remainder_ = 0; // fraction of a tick, in units of 1 / (tempo x rate)
    uint32_t tempo_ = kDefaultTempo;
    size_t next_event_ = 0;
};

} // namespace plat::audio
