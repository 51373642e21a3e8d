#include "tools/sample-resources/tune_styles.h"

#include <algorithm>
#include <array>

namespace samples {
namespace {

    // name, tempo, root, mode, beats, form, verse, bridge, lead, harmony, bass, comp, bass line,
    // groove, density, level. Programs are General MIDI numbers counted from 0 (73 flute,
    // 48 strings, 33 fingered bass...). Levels even out what the instruments and the note
    // density do to loudness, measured through the game's synth.
    constexpr std::array kStyles = {
        // Opening and title: a horn theme over strings, steady and heroic.
        TuneStyle { "title", 104, 62, Mode::Major, 4, "AABA", "1 5 6 4", "4 1 4 5", 60, 48, 33, Comp::Pad, Bass::Roots,
            Groove::March, 1, 97 },
        // File select: a calm flute over broken piano chords.
        TuneStyle { "file-select", 92, 65, Mode::Major, 4, "ABAB", "1 4 6 5", "2 5 1 5", 73, 0, 32, Comp::Arpeggio,
            Bass::Roots, Groove::Soft, 1, 100 },
        // New character: a light waltz.
        TuneStyle { "new-character", 112, 67, Mode::Major, 3, "AABA", "1 4 5 1", "6 4 2 5", 11, 24, 32, Comp::Waltz,
            Bass::Roots, Groove::Waltz, 1, 124 },
        // Quest board: setting out, strummed guitar and a walking bass.
        TuneStyle { "quest-board", 116, 60, Mode::Mixolydian, 4, "AABA", "1 7 4 1", "4 5 7 5", 73, 25, 33, Comp::Strum,
            Bass::Walking, Groove::Rock, 1, 98 },
        // Prologue: a story told on oboe over a harp.
        TuneStyle { "prologue", 76, 57, Mode::Minor, 4, "ABAB", "1 6 3 7", "4 1 6 5", 68, 46, 42, Comp::Arpeggio,
            Bass::Pedal, Groove::None, 0, 95 },
        // All clear: the final conversation and the staff roll, broad and warm.
        TuneStyle { "all-clear", 96, 60, Mode::Major, 4, "AABABA", "1 5 6 3", "4 1 4 5", 60, 48, 32, Comp::Pad,
            Bass::Roots, Groove::Ballad, 1, 100 },
        // Game over: slow, low and dark.
        TuneStyle { "game-over", 66, 62, Mode::HarmonicMinor, 4, "AB", "1 4 5 1", "6 4 5 5", 71, 19, 32, Comp::Pad,
            Bass::Pedal, Groove::None, 0, 98 },
        // Stage clear and the result screen: a brass fanfare.
        TuneStyle { "stage-clear", 132, 70, Mode::Major, 4, "AB", "1 4 5 1", "4 5 1 5", 56, 61, 33, Comp::Stabs,
            Bass::Roots, Groove::March, 2, 99 },
        // The town: an accordion waltz over a nylon guitar.
        TuneStyle { "town", 100, 65, Mode::Major, 3, "AABA", "1 4 5 1", "4 1 2 5", 21, 24, 32, Comp::Waltz, Bass::Roots,
            Groove::Waltz, 1, 113 },
        // Fields, one look per stage.
        TuneStyle { "field-meadow", 120, 67, Mode::Major, 4, "AABA", "1 4 1 5", "6 4 1 5", 73, 25, 33, Comp::Strum,
            Bass::Driving, Groove::Rock, 1, 91 },
        TuneStyle { "field-forest", 104, 64, Mode::Dorian, 4, "ABAB", "1 4 1 7", "3 4 7 5", 75, 12, 32, Comp::Arpeggio,
            Bass::Roots, Groove::Soft, 1, 104 },
        TuneStyle { "field-river", 112, 62, Mode::Lydian, 4, "AABA", "1 2 1 5", "4 5 6 5", 71, 46, 33, Comp::Arpeggio,
            Bass::Walking, Groove::Soft, 1, 99 },
        TuneStyle { "field-cave", 88, 60, Mode::Minor, 4, "ABAB", "1 6 1 5", "4 6 5 5", 11, 89, 38, Comp::Pad,
            Bass::Pedal, Groove::Ballad, 0, 97 },
        TuneStyle { "field-desert", 108, 69, Mode::Phrygian, 4, "AABA", "1 2 1 7", "4 2 1 2", 104, 45, 32,
            Comp::Arpeggio, Bass::Roots, Groove::March, 2, 113 },
        TuneStyle { "field-snow", 96, 64, Mode::Minor, 3, "AABA", "1 6 3 7", "4 5 1 5", 8, 49, 32, Comp::Pad,
            Bass::Pedal, Groove::Waltz, 1, 104 },
        TuneStyle { "field-ruins", 92, 59, Mode::Minor, 4, "ABAB", "1 7 6 7", "4 5 1 5", 74, 52, 42, Comp::Pad,
            Bass::Roots, Groove::Ballad, 0, 94 },
        TuneStyle { "field-fortress", 138, 60, Mode::HarmonicMinor, 4, "AABA", "1 6 4 5", "6 7 5 5", 61, 30, 34,
            Comp::Stabs, Bass::Driving, Groove::Battle, 2, 92 },
        // Danger fields (a stage's boss), and the last one.
        TuneStyle { "danger", 150, 64, Mode::Phrygian, 4, "ABAB", "1 2 1 2", "6 7 1 5", 81, 48, 38, Comp::Stabs,
            Bass::Driving, Groove::Battle, 2, 58 },
        TuneStyle { "final-battle", 160, 65, Mode::HarmonicMinor, 4, "AABA", "1 6 2 5", "4 5 1 5", 61, 19, 38,
            Comp::Stabs, Bass::Driving, Groove::Battle, 2, 84 },
    };

} // namespace

std::span<const TuneStyle> TuneStyles() { return kStyles; }

const TuneStyle* FindTuneStyle(std::string_view name)
{
    auto it = std::find_if(kStyles.begin(), kStyles.end(), [&](const TuneStyle& s) { return s.name == name; });
    return it == kStyles.end() ? nullptr : &*it;
}

} // namespace samples
