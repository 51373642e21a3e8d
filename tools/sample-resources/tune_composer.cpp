#include "tools/sample-resources/tune_composer.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace samples {
namespace {

    constexpr uint32_t kEighth = kTicksPerBeat / 2;
    constexpr uint32_t kSixteenth = kTicksPerBeat / 4;

    struct Lcg {
        uint32_t state;
        uint32_t next(uint32_t n)
        {
            state = state * 214013u + 2531011u;
            return ((state >> 16) & 0x7FFF) % n;
        }
    };

    const std::array<int, 7>& scale_of(Mode mode)
    {
        static constexpr std::array<std::array<int, 7>, 7> scales = { {
            { 0, 2, 4, 5, 7, 9, 11 }, // major
            { 0, 2, 3, 5, 7, 8, 10 }, // natural minor
            { 0, 2, 3, 5, 7, 9, 10 }, // dorian
            { 0, 2, 4, 5, 7, 9, 10 }, // mixolydian
            { 0, 1, 3, 5, 7, 8, 10 }, // phrygian
            { 0, 2, 3, 5, 7, 8, 11 }, // harmonic minor
            { 0, 2, 4, 6, 7, 9, 11 }, // lydian
        } };
        return scales[static_cast<size_t>(mode)];
    }

    int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    // The MIDI key of a scale step counted from the tonic (negative steps go below it).
    int key_of(const std::array<int, 7>& scale, int root, int step)
    {
        const int octave = floor_div(step, 7);
        return root + 12 * octave + scale[static_cast<size_t>(step - 7 * octave)];
    }

    std::vector<int> parse_degrees(std::string_view text)
    {
        std::vector<int> out;
        for (char c : text)
            if (c >= '1' && c <= '7')
                out.push_back(c - '1');
        if (out.empty())
            out.push_back(0);
        return out;
    }

    bool is_chord_tone(int step, int chord)
    {
        const int rel = ((step - chord) % 7 + 7) % 7;
        return rel == 0 || rel == 2 || rel == 4;
    }

    int nearest_chord_tone(int step, int chord)
    {
        for (int d = 0; d < 4; ++d) {
            if (is_chord_tone(step - d, chord))
                return step - d;
            if (is_chord_tone(step + d, chord))
                return step + d;
        }
        return step;
    }

    // One-bar rhythms in eighth notes (4/4 has 8, 3/4 has 6), sparse to busy.
    const std::vector<std::vector<uint32_t>>& rhythms(uint32_t beats, uint32_t density)
    {
        static const std::vector<std::vector<uint32_t>> four[3] = {
            { { 4, 4 }, { 6, 2 }, { 2, 2, 4 }, { 4, 2, 2 }, { 3, 1, 4 } },
            { { 2, 1, 1, 2, 2 }, { 1, 1, 2, 1, 1, 2 }, { 3, 1, 2, 2 }, { 2, 2, 1, 1, 2 }, { 2, 1, 1, 4 } },
            { { 1, 1, 1, 1, 2, 2 }, { 1, 1, 2, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1, 1, 2 }, { 2, 1, 1, 1, 1, 2 } },
        };
        static const std::vector<std::vector<uint32_t>> three[3] = {
            { { 4, 2 }, { 2, 4 }, { 3, 1, 2 } },
            { { 2, 1, 1, 2 }, { 2, 2, 2 }, { 3, 1, 2 }, { 1, 1, 2, 2 } },
            { { 1, 1, 1, 1, 2 }, { 2, 1, 1, 1, 1 }, { 1, 1, 2, 1, 1 } },
        };
        const uint32_t d = std::min<uint32_t>(density, 2);
        return beats == 3 ? three[d] : four[d];
    }

    struct Motif {
        std::vector<uint32_t> rhythm; // eighths
        std::vector<int> contour; // scale steps from each note to the next
    };

    Motif make_motif(Lcg& rng, uint32_t beats, uint32_t density)
    {
        const auto& choices = rhythms(beats, density);
        Motif m;
        m.rhythm = choices[rng.next(static_cast<uint32_t>(choices.size()))];
        // Mostly steps, sometimes a leap of a third; a motif rises or falls as a whole shape.
        const int direction = rng.next(2) ? 1 : -1;
        for (size_t i = 0; i + 1 < m.rhythm.size(); ++i) {
            int step = static_cast<int>(rng.next(3)); // 0, 1 or 2
            if (step == 0)
                step = 1;
            m.contour.push_back(rng.next(4) == 0 ? -direction * step : direction * step);
        }
        return m;
    }

    // The melody's range in scale steps from the tonic: a fourth below to a tenth above.
    constexpr int kLowestStep = -3, kHighestStep = 10;

    // The same scale degree moved by octaves into the melody's range.
    int fold_into_range(int step)
    {
        while (step < kLowestStep)
            step += 7;
        while (step > kHighestStep)
            step -= 7;
        return step;
    }

    struct Composer {
        const TuneStyle& style;
        const std::array<int, 7>& scale;
        int root;
        Lcg rng;
        Score score;
        int melody_step = 2; // where the tune's melody is, in scale steps from the tonic

        uint32_t bar_ticks() const { return style.beats * kTicksPerBeat; }

        void add(uint32_t start, uint32_t length, uint8_t channel, int key, int velocity)
        {
            score.notes.push_back({ start, length, channel, static_cast<uint8_t>(std::clamp(key, 24, 108)),
                static_cast<uint8_t>(std::clamp(velocity, 1, 127)) });
        }

        // One bar of melody on a motif; `cadence` closes the phrase on a long chord tone.
        void melody_bar(uint32_t bar, int chord, const Motif& motif, bool invert, bool cadence)
        {
            const uint32_t origin = bar * bar_ticks();
            std::vector<uint32_t> rhythm = motif.rhythm;
            if (cadence) {
                // Keep the motif's opening note, then hold the rest of the bar.
                const uint32_t first = rhythm.front();
                rhythm = { first, style.beats * 2 - first };
            }
            // Each bar starts on the chord tone nearest where the melody stands (a sequence).
            int step = fold_into_range(nearest_chord_tone(melody_step, chord));
            uint32_t at = 0;
            for (size_t i = 0; i < rhythm.size(); ++i) {
                const bool last = i + 1 == rhythm.size();
                if (cadence && last)
                    step = fold_into_range(nearest_chord_tone(step, chord));
                // Notes on a strong beat sit on the chord.
                if (at % (style.beats == 3 ? 6 : 4) == 0)
                    step = fold_into_range(nearest_chord_tone(step, chord));
                const int velocity = (at == 0 ? 100 : 86) + static_cast<int>(rng.next(9));
                const uint32_t length = rhythm[i] * kEighth;
                add(origin + at * kEighth, length - std::min<uint32_t>(length / 8, 40), kLeadChannel,
                    key_of(scale, root, step), velocity);
                at += rhythm[i];
                if (!last && i < motif.contour.size()) {
                    int move = invert ? -motif.contour[i] : motif.contour[i];
                    // At the edges of the range the motif turns back towards the middle.
                    if (step + move > kHighestStep)
                        move = -std::abs(move);
                    if (step + move < kLowestStep)
                        move = std::abs(move);
                    step += move;
                }
            }
            melody_step = step;
        }

        // The chord of a bar voiced close around the harmony's centre.
        std::vector<int> voicing(int chord) const
        {
            const int centre = root - 7;
            std::vector<int> keys;
            for (int tone : { 0, 2, 4 }) {
                int key = key_of(scale, root, chord + tone);
                while (key > centre + 6)
                    key -= 12;
                while (key < centre - 6)
                    key += 12;
                keys.push_back(key);
            }
            std::sort(keys.begin(), keys.end());
            return keys;
        }

        void harmony_bar(uint32_t bar, int chord)
        {
            const uint32_t origin = bar * bar_ticks(), beat = kTicksPerBeat;
            const std::vector<int> keys = voicing(chord);
            const uint8_t ch = kHarmonyChannel;
            switch (style.comp) {
            case Comp::Pad:
                for (int k : keys)
                    add(origin, bar_ticks() - 20, ch, k, 72);
                break;
            case Comp::Arpeggio: {
                const int pattern[] = { keys[0], keys[1], keys[2], keys[0] + 12, keys[2], keys[1] };
                // Each note rings into the next; the bar's last one ends on the bar line.
                for (uint32_t e = 0; e < style.beats * 2; ++e)
                    add(origin + e * kEighth, (e + 1 < style.beats * 2 ? kEighth * 2 : kEighth) - 20, ch,
                        pattern[e % 6], e % 2 ? 64 : 76);
                break;
            }
            case Comp::Strum:
                for (uint32_t b = 0; b < style.beats; ++b)
                    for (size_t i = 0; i < keys.size(); ++i)
                        add(origin + b * beat + static_cast<uint32_t>(i) * 12,
                            beat - 40 - static_cast<uint32_t>(i) * 12, ch, keys[i], b % 2 ? 66 : 78);
                break;
            case Comp::Stabs:
                for (uint32_t b = 0; b < style.beats; ++b)
                    for (int k : keys)
                        add(origin + b * beat + kEighth, kEighth - 40, ch, k, 84);
                for (int k : keys)
                    add(origin, kEighth - 40, ch, k, 92);
                break;
            case Comp::Waltz:
                for (uint32_t b = 1; b < style.beats; ++b)
                    for (int k : keys)
                        add(origin + b * beat, beat - 60, ch, k, 70);
                break;
            }
        }

        // `turnaround`: the tune's last bar, where the bass walks back to the top so the loop
        // point keeps its momentum.
        void bass_bar(uint32_t bar, int chord, int next_chord, bool turnaround)
        {
            const uint32_t origin = bar * bar_ticks(), beat = kTicksPerBeat;
            auto low = [&](int step) {
                int key = key_of(scale, root, step);
                while (key > 52)
                    key -= 12;
                while (key < 36)
                    key += 12;
                return key;
            };
            const int r = low(chord), fifth = low(chord + 4), third = low(chord + 2);
            const uint8_t ch = kBassChannel;
            Bass line = style.bass_line;
            if (turnaround && (line == Bass::Roots || line == Bass::Pedal))
                line = Bass::Walking;
            switch (line) {
            case Bass::Roots:
                if (style.beats == 3) {
                    add(origin, beat * 3 - 30, ch, r, 96);
                } else {
                    add(origin, beat * 2 - 30, ch, r, 100);
                    add(origin + beat * 2, beat * 2 - 30, ch, fifth < r ? fifth : fifth - 12, 90);
                }
                break;
            case Bass::Driving:
                for (uint32_t e = 0; e < style.beats * 2; ++e)
                    add(origin + e * kEighth, kEighth - 30, ch, r + (e == style.beats * 2 - 1 ? 12 : 0),
                        e % 2 ? 84 : 100);
                break;
            case Bass::Walking: {
                const int next = low(next_chord);
                const int approach = next + (next > r ? -1 : 1);
                const int walk[] = { r, third, fifth, approach };
                for (uint32_t b = 0; b < style.beats; ++b)
                    add(origin + b * beat, beat - 30, ch, walk[std::min<uint32_t>(b, 3)], b == 0 ? 100 : 88);
                break;
            }
            case Bass::Pedal:
                add(origin, bar_ticks() - 30, ch, r, 96);
                break;
            }
        }

        void drum_bar(uint32_t bar, bool section_start, bool last_bar)
        {
            struct Part {
                uint8_t key;
                std::string_view hits; // one character per sixteenth: 'x' loud, 'o' soft
            };
            std::vector<Part> parts;
            switch (style.groove) {
            case Groove::None:
                return;
            case Groove::Soft:
                parts = { { 36, "x.......x......." }, { 37, "....o.......o..." }, { 42, "o.o.o.o.o.o.o.o." } };
                break;
            case Groove::March:
                parts = { { 36, "x.......x......." }, { 38, "....x..o....x.oo" }, { 42, "o...o...o...o..." } };
                break;
            case Groove::Rock:
                parts = { { 36, "x.....x.x......." }, { 38, "....x.......x..." }, { 42, "x.o.x.o.x.o.x.o." } };
                break;
            case Groove::Battle:
                parts = { { 36, "x.x...x.x.x...x." }, { 38, "....x.......x..." }, { 42, "xoooxoooxoooxooo" } };
                break;
            case Groove::Waltz:
                parts = { { 36, "x..........." }, { 42, "....o...o..." }, { 37, "........o..." } };
                break;
            case Groove::Ballad:
                parts = { { 36, "x.........x....." }, { 37, "....o.......o..." }, { 51, "o...o...o...o..." } };
                break;
            }
            const uint32_t origin = bar * bar_ticks();
            const uint32_t steps = style.beats * 4;
            for (const Part& p : parts) {
                for (uint32_t s = 0; s < steps && s < p.hits.size(); ++s) {
                    char hit = p.hits[s];
                    // The last bar's last beat fills into the top of the tune again.
                    if (last_bar && p.key == 38 && s >= steps - 4)
                        hit = s % 2 ? 'o' : 'x';
                    if (hit == '.')
                        continue;
                    add(origin + s * kSixteenth, kSixteenth - 10, kDrumChannel, p.key, hit == 'x' ? 100 : 64);
                }
            }
            // Only the driving grooves mark a section with a crash: in a quiet tune it would
            // jump out at the loop point.
            const bool loud
                = style.groove == Groove::March || style.groove == Groove::Rock || style.groove == Groove::Battle;
            if (section_start && loud)
                add(origin, kSixteenth - 10, kDrumChannel, 49, 96);
        }
    };

} // namespace

Score ComposeTune(const TuneStyle& style, const TuneOptions& options)
{
    uint32_t seed = options.seed;
    if (seed == 0) {
        seed = 2166136261u;
        for (char c : style.name)
            seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    Composer c { style, scale_of(style.mode), options.root.value_or(style.root), Lcg { seed }, {} };
    c.score.tempo = options.tempo.value_or(style.tempo);
    c.score.beats = style.beats == 3 ? 3 : 4;
    c.score.programs = { style.lead, style.harmony, style.bass };
    c.score.level = style.level;

    const std::vector<int> verse = parse_degrees(style.verse), bridge = parse_degrees(style.bridge);
    const Motif a = make_motif(c.rng, c.score.beats, style.density);
    // The B section answers with a rhythm of its own.
    Motif b = make_motif(c.rng, c.score.beats, style.density);
    for (int tries = 0; tries < 8 && b.rhythm == a.rhythm; ++tries)
        b = make_motif(c.rng, c.score.beats, style.density);
    const std::string_view form = style.form.empty() ? std::string_view("A") : style.form;
    c.score.bars = static_cast<uint32_t>(form.size()) * 4;
    if (options.bars)
        c.score.bars = std::clamp<uint32_t>(*options.bars, 1, c.score.bars);
    uint32_t a_statements = 0;
    for (size_t s = 0; s < form.size(); ++s) {
        const bool is_b = form[s] == 'B';
        const std::vector<int>& chords = is_b ? bridge : verse;
        const Motif& motif = is_b ? b : a;
        // A restated A section varies its second bar instead of its third.
        const bool restated = !is_b && a_statements++ > 0;
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t bar = static_cast<uint32_t>(s) * 4 + i;
            if (bar >= c.score.bars)
                break;
            const int chord = chords[i % chords.size()];
            int next_chord;
            if (i < 3)
                next_chord = chords[(i + 1) % chords.size()];
            else if (s + 1 < form.size())
                next_chord = (form[s + 1] == 'B' ? bridge : verse).front();
            else
                next_chord = (form[0] == 'B' ? bridge : verse).front(); // the loop back to the top
            const bool invert = restated ? i == 1 : i == 2;
            // The tune's last bar leads back into the top with the motif instead of closing.
            c.melody_bar(bar, chord, motif, invert, i == 3 && bar + 1 < c.score.bars);
            c.harmony_bar(bar, chord);
            c.bass_bar(bar, chord, next_chord, bar + 1 == c.score.bars);
            c.drum_bar(bar, i == 0, bar + 1 == c.score.bars);
        }
    }
    std::stable_sort(c.score.notes.begin(), c.score.notes.end(),
        [](const ScoreNote& x, const ScoreNote& y) { return x.start < y.start; });
    return c.score;
}

} // namespace samples
