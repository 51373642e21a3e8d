#include "tools/sample-resources/tune_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace samples {
namespace {

    constexpr double kPi = 3.14159265358979323846;

    // An instrument as a handful of harmonics: plucked ones die away while held, the others
    // sustain until released. Chosen by the General MIDI family of the program.
    struct Timbre {
        std::array<double, 8> partials {};
        bool plucked = false;
        double attack = 0.01; // seconds
        double decay = 0.8; // plucked: time for the fundamental to fall by e
        double release = 0.1;
        double vibrato = 0; // semitones
    };

    Timbre timbre_for(uint8_t program)
    {
        switch (program / 8) {
        case 0: // pianos
            return { { 1, .5, .35, .2, .12, .08 }, true, 0.004, 0.9, 0.15 };
        case 1: // celesta, vibraphone, marimba: bell-like
            return { { 1, 0, 0, .25, 0, .1 }, true, 0.002, 0.7, 0.2 };
        case 2: // organs
            return { { 1, .6, .4, .3, .2, .15 }, false, 0.01, 0, 0.06 };
        case 3: // guitars
            return { { 1, .6, .4, .25, .15, .1 }, true, 0.003, 0.6, 0.1 };
        case 4: // basses
            return { { 1, .45, .2, .1 }, true, 0.004, 1.0, 0.08 };
        case 5: // strings; pizzicato and harp are plucked
            if (program == 45 || program == 46)
                return { { 1, .4, .2, .1 }, true, 0.003, 0.5, 0.15 };
            return { { 1, .5, .33, .25, .2, .16, .14, .12 }, false, 0.08, 0, 0.25, 0.08 };
        case 6: // ensembles and choirs
            return { { 1, .45, .3, .2, .14, .1 }, false, 0.12, 0, 0.3, 0.06 };
        case 7: // brass
            return { { 1, .7, .5, .35, .25, .18, .12, .08 }, false, 0.03, 0, 0.1, 0.05 };
        case 8: // reeds: odd harmonics stronger
            return { { 1, .1, .5, .1, .3, .1, .2 }, false, 0.03, 0, 0.08, 0.06 };
        case 9: // pipes and flutes
            return { { 1, .2, .08 }, false, 0.04, 0, 0.1, 0.1 };
        case 10: // synth leads
            return { { 1, .5, .33, .25, .2, .17, .14, .12 }, false, 0.01, 0, 0.08, 0.1 };
        case 11: // synth pads
            return { { 1, .4, .25, .15 }, false, 0.2, 0, 0.35, 0.05 };
        default: // the rest are struck or plucked things
            return { { 1, .5, .3, .2 }, true, 0.003, 0.6, 0.12 };
        }
    }

    struct Lcg {
        uint32_t state;
        double next()
        {
            state = state * 214013u + 2531011u;
            return static_cast<double>((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
        }
    };

    // The whole tune is a ring: a sample written past the end lands at the start.
    struct Ring {
        std::vector<double> left, right;
        void add(size_t frame, double v, double pan)
        {
            const size_t i = frame % left.size();
            left[i] += v * (1 - pan);
            right[i] += v * pan;
        }
    };

    // One cycle of a sine, looked up with interpolation: the renderer makes tens of millions of
    // samples, and the library sine would make it the slowest part of the whole sample set.
    double fast_sine(double phase)
    {
        constexpr size_t kSize = 4096;
        static const std::array<double, kSize + 1> table = [] {
            std::array<double, kSize + 1> t {};
            for (size_t i = 0; i <= kSize; ++i)
                t[i] = std::sin(2 * kPi * static_cast<double>(i) / kSize);
            return t;
        }();
        const double x = (phase - std::floor(phase)) * kSize;
        const size_t i = static_cast<size_t>(x);
        return table[i] + (table[i + 1] - table[i]) * (x - static_cast<double>(i));
    }

    void render_tone(
        Ring& ring, const Timbre& t, size_t start, size_t held, double freq, double gain, double pan, uint32_t rate)
    {
        const double release = t.plucked ? 0.12 : t.release;
        const size_t tail = static_cast<size_t>(5 * release * rate);
        const size_t frames = held + tail;
        const double dt = 1.0 / rate;
        // The pitch wobble is shared by every partial: a few cents either way, from 0.2 s on.
        std::vector<double> pitch(frames, 1.0);
        if (t.vibrato > 0)
            for (size_t i = static_cast<size_t>(0.2 * rate); i < frames; ++i)
                pitch[i] = 1 + t.vibrato * 0.0578 * fast_sine(5.5 * static_cast<double>(i) * dt);
        const double release_step = std::exp(-dt / release);
        const size_t attack = std::max<size_t>(1, static_cast<size_t>(t.attack * rate));
        for (size_t k = 0; k < t.partials.size(); ++k) {
            const double amp = t.partials[k] * gain;
            const double f = freq * static_cast<double>(k + 1);
            if (amp == 0 || f > rate * 0.45)
                continue;
            // Struck and plucked tones lose their upper partials first.
            const double decay_step = t.plucked ? std::exp(-dt * (1 + 0.5 * static_cast<double>(k)) / t.decay) : 1.0;
            double phase = 0, decay = 1, env = 0;
            for (size_t i = 0; i < frames; ++i) {
                if (i < held) {
                    env = std::min(1.0, static_cast<double>(i) / static_cast<double>(attack)) * decay;
                    decay *= decay_step;
                } else {
                    env *= release_step;
                }
                phase += f * pitch[i] * dt;
                ring.add(start + i, amp * env * fast_sine(phase), pan);
            }
        }
    }

    void render_drum(Ring& ring, uint8_t key, size_t start, double gain, uint32_t rate, Lcg& rng)
    {
        // Kick: a falling sine; snare: noise over a tone; hats and cymbals: differenced noise.
        double length = 0.06, noise = 0, tone = 0, f0 = 0, f1 = 0, bright = 1;
        switch (key) {
        case 36:
            length = 0.18, tone = 1, f0 = 110, f1 = 45;
            break;
        case 37:
            length = 0.04, noise = 0.5, tone = 0.5, f0 = 900, f1 = 700;
            break;
        case 38:
            length = 0.14, noise = 0.8, tone = 0.4, f0 = 200, f1 = 160;
            break;
        case 49:
            length = 0.9, noise = 0.7, bright = 1;
            break;
        case 51:
            length = 0.35, noise = 0.3, tone = 0.15, f0 = 3200, f1 = 3200, bright = 1;
            break;
        default: // closed hat
            length = 0.05, noise = 0.5, bright = 1;
            break;
        }
        const size_t frames = static_cast<size_t>(length * rate);
        double phase = 0, last = 0;
        for (size_t i = 0; i < frames; ++i) {
            const double time = static_cast<double>(i) / rate;
            const double env = std::exp(-5 * time / length);
            const double f = f0 * std::pow(f1 / std::max(1.0, f0), time / length);
            phase += f / rate;
            const double white = rng.next();
            const double hiss = bright > 0 && key != 38 ? white - last : white;
            last = white;
            const double v = tone * std::sin(2 * kPi * phase) + noise * hiss;
            ring.add(start + i, v * env * gain, 0.58);
        }
    }

} // namespace

std::vector<int16_t> RenderScorePcm(const Score& score, uint32_t rate)
{
    const double tick_seconds = 60.0 / (static_cast<double>(std::max<uint32_t>(1, score.tempo)) * kTicksPerBeat);
    const size_t frames = std::max<size_t>(1, static_cast<size_t>(std::llround(score.seconds() * rate)));
    Ring ring { std::vector<double>(frames, 0.0), std::vector<double>(frames, 0.0) };
    const std::array<Timbre, 3> timbres
        = { timbre_for(score.programs[0]), timbre_for(score.programs[1]), timbre_for(score.programs[2]) };
    Lcg rng { 12345 };
    for (const ScoreNote& n : score.notes) {
        const size_t start = static_cast<size_t>(std::llround(n.start * tick_seconds * rate));
        const double velocity = n.velocity / 127.0;
        if (n.channel == kDrumChannel) {
            render_drum(ring, n.key, start, 0.35 * velocity, rate, rng);
            continue;
        }
        const size_t held = static_cast<size_t>(std::llround(n.length * tick_seconds * rate));
        const double freq = 440.0 * std::pow(2.0, (n.key - 69) / 12.0);
        const size_t part = std::min<size_t>(n.channel, 2);
        const double gains[] = { 0.5, 0.22, 0.45 };
        const double pans[] = { 0.5, 0.38, 0.5 };
        render_tone(ring, timbres[part], start, held, freq, gains[part] * velocity * velocity, pans[part], rate);
    }
    double sum = 0;
    for (size_t i = 0; i < frames; ++i)
        sum += ring.left[i] * ring.left[i] + ring.right[i] * ring.right[i];
    const double rms = std::sqrt(sum / static_cast<double>(2 * frames));
    const double scale = rms > 0 ? kTuneRms / rms : 0;
    std::vector<int16_t> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double lr[2] = { ring.left[i] * scale, ring.right[i] * scale };
        for (int c = 0; c < 2; ++c) {
            // Peaks above -2 dBFS are rounded off rather than clipped.
            double v = lr[c];
            const double knee = 0.8;
            if (std::fabs(v) > knee)
                v = std::copysign(knee + (1 - knee) * std::tanh((std::fabs(v) - knee) / (1 - knee)), v);
            out[i * 2 + c] = static_cast<int16_t>(std::lround(v * 32000));
        }
    }
    return out;
}

} // namespace samples
