#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/audio/midi_sequencer.h"

// FluidSynth's own names for its types, declared here so that only synth.cpp sees its header.
struct _fluid_hashtable_t; // NOLINT(bugprone-reserved-identifier): settings
struct _fluid_synth_t; // NOLINT(bugprone-reserved-identifier)

// The one General MIDI synth every song plays through. It renders only when the mixer asks
// (no audio driver of its own), at the mixer's rate.
namespace plat::audio {

// The fuller General MIDI bank when it is installed, else the small one the project always has.
inline constexpr const char* kFullSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
inline constexpr const char* kSmallSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The synth's output level. The library's own default (0.2) left the tunes some 15 dB under the
// sound effects at full volume; at this level a tune sits a few decibels under them and its
// loudest moments stay clear of full scale with the fuller bank, so the music volume alone sets
// how far under the effects the music plays.
inline constexpr double kSynthGain = 0.63;
// The small bank voices its instruments louder: at the fuller bank's level its loudest tune passes
// full scale by half a decibel. Two and a half decibels less keeps every tune a decibel clear of
// it, with a decibel to spare.
inline constexpr double kSmallSoundFontGain = 0.47;

// The synth's output level with that soundfont.
double SynthGain(const std::string& soundfont);

// Bytes read from soundfont files by every synth of the process so far: each soundfont's index as
// it loads, and the samples of each program when one is first selected.
uint64_t SoundFontBytesRead();

// The first of the two that exists as a file (the small one's path when neither does, so the
// synth's message names what is missing).
std::string DefaultSoundFont();

// Which channels still play their default program (0, or the standard kit on the drum
// channel) without having selected it. A General MIDI reset selects it on all sixteen, and the
// synth then loads every sample of the piano and the drum kit whatever the song plays: tens of
// megabytes for channels most songs never sound. Instead only the channels a song sounds
// before choosing a program take their default, as it starts (so the loading stays out of the
// playing); any other channel takes it if it ever sounds a note with no program chosen since.
// Either plays the same.
class DefaultPrograms {
public:
    DefaultPrograms() { reset(); }
    void reset() { pending_.fill(true); }
    // The channels `song` sounds a note on before it chooses their program.
    static std::array<bool, 16> played_by_default(const MidiSong& song);
    void chosen(int channel) { pending_[size_t(channel) & 15] = false; }
    // True once after a reset, for a channel about to sound a note with no program chosen.
    bool take(int channel)
    {
        const bool pending = pending_[size_t(channel) & 15];
        pending_[size_t(channel) & 15] = false;
        return pending;
    }

private:
    std::array<bool, 16> pending_ {};
};

class Synth final : public MidiTarget {
public:
    // Always returns a synth; without the soundfont (or FluidSynth) it renders silence and
    // message() says why, so songs still keep their time.
    static std::unique_ptr<Synth> create(const std::string& soundfont, uint32_t sample_rate);
    ~Synth() override;
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    bool has_sound() const { return synth_ != nullptr; }
    const std::string& message() const { return message_; }

    // Where render() writes next: interleaved stereo, advanced by each render call.
    void set_output(float* interleaved) { out_ = interleaved; }

    void send(const MidiEvent& event, const MidiSong& song) override;
    void notes_off() override;
    void reset(const MidiSong& song) override;
    void render(size_t frames) override;

private:
    Synth() = default;
    void select_default(int channel);
    void keep_loaded(int channel);
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    int soundfont_id_ = -1;
    DefaultPrograms defaults_;
    // The programs (bank, number) whose samples stay loaded while one song keeps playing, however
    // often it restarts or loops, and the song. The synth loads a program's samples from the file
    // when a channel selects it and drops them when no channel has it any more; a reset leaves no
    // channel with any, so a song restarted every frame (a very short one) would read its
    // instruments from the file every time.
    std::set<std::pair<int, int>> kept_;
    const MidiSong* kept_for_ = nullptr;
    std::string message_;
    float* out_ = nullptr;
};

} // namespace plat::audio
