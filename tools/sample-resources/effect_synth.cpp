/*
 * Renders an effect layer by layer into double buffers. Each frame takes a pitch from the glide,
 * the arpeggio and the vibrato, then an oscillator or held noise value, then an optional swept
 * state-variable filter, and finally the envelope. SynthesiseEffect scales every layer so its peak
 * equals its gain, sums the layers, and brings the mix to kEffectPeak in 16-bit samples. Noise
 * comes from a linear congruential generator seeded from the recipe name and the layer index, so
 * the output depends only on the recipe.
 */
#include "tools/sample-resources/effect_synth.h"

#include <algorithm>
#include <cmath>

namespace samples {
namespace {

    constexpr double kPi = 3.14159265358979323846;

    // The run-time library's classic generator, so noise is the same everywhere.
    struct Lcg {
        uint32_t state;
        double next()
        {
            // Bits 16 to 30 give 0..32767; dividing by 16384 and subtracting 1 maps them to [-1,
            // 1).
            state = state * 214013u + 2531011u;
            return static_cast<double>((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
        }
    };

    // Attack, decay to sustain, hold, release: reaches exactly zero at its end so no effect
    // stops on a click.
    double envelope(const EffectLayer& l, double t)
    {
        if (t < 0)
            return 0;
        // With a zero attack this branch is never taken, so there is no division by zero.
        if (t < l.attack)
            return t / l.attack;
        t -= l.attack;
        // The decay ends at exp(-4) of the way from full level to sustain (about 1.8%), not
        // exactly at sustain; hold and release carry on from that level, so there is no step.
        const double after_decay = l.sustain + (1 - l.sustain) * std::exp(-4.0);
        if (t < l.decay)
            return l.sustain + (1 - l.sustain) * std::exp(-4.0 * t / l.decay);
        t -= l.decay;
        if (t < l.hold)
            return after_decay;
        t -= l.hold;
        if (t >= l.release)
            return 0;
        const double floor = std::exp(-5.0);
        // Subtracting exp(-5) and dividing by 1 - exp(-5) makes the curve start at after_decay at
        // t = 0 and reach exactly 0 at t = release.
        return after_decay * (std::exp(-5.0 * t / l.release) - floor) / (1 - floor);
    }

    // Band-limited step correction, so square and saw waves do not alias into a hiss.
    double poly_blep(double phase, double step)
    {
        // Smooths the jump across the one sample step on either side of the wrap at phase 0; step
        // is capped at 0.5 by the caller, so the two regions never overlap.
        if (phase < step) {
            const double x = phase / step;
            return x + x - x * x - 1;
        }
        if (phase > 1 - step) {
            const double x = (phase - 1) / step;
            return x * x + x + x + 1;
        }
        return 0;
    }

    // "0 4 7 12": semitone offsets of an arpeggio.
    std::vector<int> parse_steps(std::string_view text)
    {
        std::vector<int> steps;
        int value = 0, sign = 1;
        bool any = false;
        // The loop runs one past the end and reads a space there, so the last number is still
        // pushed. A '-' sets the sign of the number that follows it: "0 -12" gives {0, -12}.
        for (size_t i = 0; i <= text.size(); ++i) {
            const char c = i < text.size() ? text[i] : ' ';
            if (c == '-') {
                sign = -1;
            } else if (c >= '0' && c <= '9') {
                value = value * 10 + (c - '0');
                any = true;
            } else if (any) {
                steps.push_back(sign * value);
                value = 0, sign = 1, any = false;
            }
        }
        return steps;
    }

    double pitch_at(const EffectLayer& l, const std::vector<int>& steps, double t, double length)
    {
        double freq = l.freq;
        // An exponential glide: freq * (to / freq)^(t / span). For 200 to 800 Hz over 400 ms, the
        // pitch at 200 ms is 400 Hz; past span, the min holds it at `to`.
        if (l.to > 0 && l.freq > 0) {
            const double span = l.glide > 0 ? l.glide : length;
            freq *= std::pow(l.to / l.freq, std::min(1.0, t / span));
        }
        if (!steps.empty() && l.step > 0) {
            // The offset in force is the one whose step has begun; the last one holds.
            const size_t index = std::min(steps.size() - 1, static_cast<size_t>(t / l.step));
            freq *= std::pow(2.0, steps[index] / 12.0);
        }
        if (l.vibrato_rate > 0)
            freq *= std::pow(2.0, l.vibrato_depth * std::sin(2 * kPi * l.vibrato_rate * t / 1000) / 12);
        return freq;
    }

    // A state-variable filter in its trapezoidal form: stable at every cutoff it is swept to.
    struct Svf {
        double ic1 = 0, ic2 = 0;
        double run(Filter kind, double in, double cutoff, double q)
        {
            // Clamping the cutoff to between 20 Hz and 0.45 of the rate (about 9922 Hz) keeps the
            // tan argument below pi/2.
            const double g = std::tan(kPi * std::clamp(cutoff, 20.0, kEffectRate * 0.45) / kEffectRate);
            // The damping k is 1/q, with q floored at 0.3, so k never exceeds about 3.3.
            const double k = 1 / std::max(0.3, q);
            const double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
            const double v3 = in - ic2;
            const double v1 = a1 * ic1 + a2 * v3;
            const double v2 = ic2 + a2 * ic1 + a3 * v3;
            // The two integrator states are advanced in trapezoidal form: twice the new value
            // minus the old one.
            ic1 = 2 * v1 - ic1;
            ic2 = 2 * v2 - ic2;
            switch (kind) {
            case Filter::LowPass:
                return v2;
            case Filter::BandPass:
                return v1 * k; // unity gain at the centre
            case Filter::HighPass:
                return in - k * v1 - v2;
            case Filter::None:
                break;
            }
            return in;
        }
    };

    std::vector<double> render_layer(const EffectLayer& l, uint32_t seed, size_t frames)
    {
        std::vector<double> out(frames, 0.0);
        // The length excludes the delay because t counts from the layer's own start.
        const double length = LayerEnd(l) - l.delay;
        Lcg rng { seed };
        Svf svf;
        const std::vector<int> steps = parse_steps(l.steps);
        double phase = 0, mod_phase = 0, held = 0;
        // The first audible frame is the delay in frames: a 100 ms delay starts at frame 2205.
        const size_t first = static_cast<size_t>(l.delay * kEffectRate / 1000);
        for (size_t i = first; i < frames; ++i) {
            const double t = static_cast<double>(i - first) * 1000 / kEffectRate;
            if (t >= length)
                break;
            const double freq = pitch_at(l, steps, t, length);
            // The phase increment per frame, capped at half a cycle.
            const double step = std::min(0.5, freq / kEffectRate);
            double v = 0;
            switch (l.wave) {
            case Wave::Sine: {
                const double mod = l.fm_index * std::sin(2 * kPi * mod_phase);
                v = std::sin(2 * kPi * phase + mod);
                break;
            }
            case Wave::Square:
                // The square is built from two corrected steps per period: the rise at phase 0 and
                // the fall at phase 0.5.
                v = (phase < 0.5 ? 1.0 : -1.0) + poly_blep(phase, step) - poly_blep(std::fmod(phase + 0.5, 1.0), step);
                break;
            case Wave::Saw:
                v = 2 * phase - 1 - poly_blep(phase, step);
                break;
            case Wave::Triangle:
                v = 4 * std::fabs(phase - 0.5) - 1;
                break;
            case Wave::Noise:
                // Unfiltered noise is pitched by holding each value for one period.
                if (l.filter != Filter::None || phase + step >= 1 || i == first)
                    held = rng.next();
                v = held;
                break;
            }
            phase += step;
            phase -= std::floor(phase);
            mod_phase += freq * l.fm_ratio / kEffectRate;
            mod_phase -= std::floor(mod_phase);
            if (l.filter != Filter::None) {
                // The cutoff defaults to the layer's freq and sweeps exponentially from c0 to c1
                // over the whole layer.
                const double c0 = l.cutoff > 0 ? l.cutoff : l.freq;
                const double c1 = l.cutoff_to > 0 ? l.cutoff_to : c0;
                const double cutoff = c0 * std::pow(c1 / c0, std::min(1.0, t / length));
                v = svf.run(l.filter, v, cutoff, l.resonance);
            }
            // The envelope is zero at the layer's end, so each layer ends silent.
            out[i] = v * envelope(l, t);
        }
        return out;
    }

} // namespace

double LayerEnd(const EffectLayer& layer)
{
    return layer.delay + layer.attack + layer.decay + layer.hold + layer.release;
}

std::vector<int16_t> SynthesiseEffect(const EffectRecipe& recipe)
{
    // At least 10 ms of effect, then a 5 ms silent tail: an end of 100 ms gives 105 * 22050 / 1000
    // = 2315 frames (truncated).
    double end_ms = 10;
    for (const EffectLayer& l : recipe.layers)
        end_ms = std::max(end_ms, LayerEnd(l));
    const size_t frames = static_cast<size_t>((end_ms + 5) * kEffectRate / 1000);
    std::vector<double> mix(frames, 0.0);
    // Noise differs per effect but never per run: the seed comes from the name.
    uint32_t seed = 2166136261u;
    // FNV-1a over the name's bytes.
    for (char c : recipe.name)
        seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
    for (size_t n = 0; n < recipe.layers.size(); ++n) {
        const EffectLayer& l = recipe.layers[n];
        // Each layer gets its own seed, so two noise layers in one recipe do not share the same
        // noise.
        std::vector<double> layer = render_layer(l, seed + static_cast<uint32_t>(n) * 7919u, frames);
        // A layer's gain is its peak relative to the others, whatever its wave or filter.
        double peak = 0;
        for (double v : layer)
            peak = std::max(peak, std::fabs(v));
        // A silent layer is skipped instead of being divided by a zero peak.
        if (peak <= 0)
            continue;
        for (size_t i = 0; i < frames; ++i)
            mix[i] += layer[i] * l.gain / peak;
    }
    double peak = 0;
    for (double v : mix)
        peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> out(frames, 0);
    if (peak <= 0)
        return out;
    // Maps the loudest mixed sample to kEffectPeak * 32767, about 23197.
    const double scale = kEffectPeak * 32767 / peak;
    for (size_t i = 0; i < frames; ++i)
        out[i] = static_cast<int16_t>(std::lround(mix[i] * scale));
    return out;
}

} // namespace samples
