#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// The moods the sample set's tunes are composed in: one record per place the game plays music.
// The composer (tune_composer.h) turns a style into a score by its rules.
namespace samples {

enum class Mode : uint8_t { Major, Minor, Dorian, Mixolydian, Phrygian, HarmonicMinor, Lydian };

// How the harmony instrument plays each bar's chord.
enum class Comp : uint8_t {
    Pad, // held chords
    Arpeggio, // broken chords in eighths
    Strum, // chords on the beats
    Stabs, // short off-beat chords
    Waltz, // root then two chords (3/4)
};

// How the bass moves.
enum class Bass : uint8_t {
    Roots, // the chord's root on the strong beats
    Driving, // eighths on the root
    Walking, // root, third, fifth, approach
    Pedal, // one long root per bar
};

// The drum kit's part (General MIDI percussion channel).
enum class Groove : uint8_t { None, Soft, March, Rock, Battle, Waltz, Ballad };

struct TuneStyle {
    std::string_view name; // as the manifest names it
    uint32_t tempo; // beats per minute
    int root; // MIDI key of the tonic in the melody's octave
    Mode mode;
    uint32_t beats; // per bar: 4 or 3
    std::string_view form; // sections of four bars: "A" and "B" letters, e.g. "AABA"
    std::string_view verse; // chord degrees (1-7) of an A section's four bars, e.g. "1 6 4 5"
    std::string_view bridge; // the same for a B section
    uint8_t lead, harmony, bass; // General MIDI programs
    Comp comp;
    Bass bass_line;
    Groove groove;
    uint32_t density; // melody notes: 0 long and sparse, 1 flowing, 2 busy
    uint8_t level; // channel volume (CC 7) that brings the style to the common loudness
};

std::span<const TuneStyle> TuneStyles();

// Null for a name no style has.
const TuneStyle* FindTuneStyle(std::string_view name);

} // namespace samples
