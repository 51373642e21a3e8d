#include "tools/sample-resources/audio_makers.h"

#include "platform/os/le_bytes.h"

#include <algorithm>
#include <cmath>

namespace samples {
namespace {

    // The run-time library's classic generator, so noise is the same everywhere.
    struct Lcg {
        uint32_t state;
        uint32_t next()
        {
            state = state * 214013u + 2531011u;
            return (state >> 16) & 0x7FFF;
        }
    };

    void put_be(std::vector<uint8_t>& out, uint32_t v, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    void put_varlen(std::vector<uint8_t>& out, uint32_t v)
    {
        uint8_t bytes[5];
        int n = 0;
        bytes[n++] = v & 0x7F;
        while (v >>= 7)
            bytes[n++] = static_cast<uint8_t>((v & 0x7F) | 0x80);
        while (n)
            out.push_back(bytes[--n]);
    }

    constexpr int kPentatonic[5] = { 0, 2, 4, 7, 9 };
    constexpr uint32_t kTicks = 480; // per quarter note

    // One note of the tune: start and length in eighth notes.
    struct Note {
        uint32_t start, length, key, channel, velocity;
    };

    std::vector<Note> tune_notes(const TuneShape& shape)
    {
        Lcg rng { shape.seed * 7919u + 17u };
        std::vector<Note> notes;
        int degree = 5; // index into two octaves of the scale
        for (uint32_t bar = 0; bar < shape.bars; ++bar) {
            // Bass: the root or the fifth, one note per half bar.
            for (uint32_t half = 0; half < 2; ++half) {
                uint32_t key = shape.root - 24 + ((bar + half) % 4 == 3 ? 7 : 0);
                notes.push_back({ bar * 8 + half * 4, 4, key, 1, 80 });
            }
            // Melody: a random walk over the scale in eighths and quarters.
            for (uint32_t pos = 0; pos < 8;) {
                uint32_t len = (rng.next() % 3 == 0 && pos < 7) ? 2 : 1;
                degree = std::clamp(degree + static_cast<int>(rng.next() % 5) - 2, 0, 9);
                if (bar == shape.bars - 1 && pos + len >= 8)
                    degree = 5; // end on the root
                uint32_t key = shape.root + 12 * (degree / 5) + kPentatonic[degree % 5];
                if (rng.next() % 8 != 0)
                    notes.push_back({ bar * 8 + pos, len, key, 0, 96 });
                pos += len;
            }
            // Drums: kick on the beats 1 and 3, snare on 2 and 4, closed hat on every eighth.
            for (uint32_t e = 0; e < 8; ++e) {
                notes.push_back({ bar * 8 + e, 1, 42, 9, 50 });
                if (e % 4 == 0)
                    notes.push_back({ bar * 8 + e, 1, 36, 9, 100 });
                if (e % 4 == 2)
                    notes.push_back({ bar * 8 + e, 1, 38, 9, 90 });
            }
        }
        return notes;
    }

    double wave_value(const std::string& wave, double phase, Lcg& rng)
    {
        double frac = phase - std::floor(phase);
        if (wave == "sine")
            return std::sin(2 * M_PI * frac);
        if (wave == "saw")
            return 2 * frac - 1;
        if (wave == "triangle")
            return 4 * std::fabs(frac - 0.5) - 1;
        if (wave == "noise")
            return (static_cast<int>(rng.next()) - 16384) / 16384.0;
        return frac < 0.5 ? 1.0 : -1.0;
    }

} // namespace

std::vector<int16_t> SynthesiseEffect(const EffectShape& shape)
{
    const uint32_t count = std::max<uint32_t>(1, shape.ms * kEffectRate / 1000);
    std::vector<int16_t> out(count);
    Lcg rng { shape.seed };
    double phase = 0;
    double held = 0;
    const uint32_t attack = kEffectRate / 200; // 5 ms, so no effect starts with a click
    for (uint32_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / count;
        double freq = shape.freq + (shape.to - shape.freq) * t;
        double v;
        if (shape.wave == "noise") {
            // Noise pitched by holding each random value for one period of the frequency.
            double step = freq / kEffectRate;
            if (std::floor(phase + step) != std::floor(phase))
                held = wave_value("noise", 0, rng);
            v = held;
            phase += step;
        } else {
            v = wave_value(shape.wave, phase, rng);
            phase += freq / kEffectRate;
        }
        double env = (i < attack ? static_cast<double>(i) / attack : 1.0) * std::exp(-3.0 * t);
        out[i] = static_cast<int16_t>(std::lround(v * env * 0.6 * 32767));
    }
    return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, uint32_t rate)
{
    const uint32_t data_size = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + data_size);
    out.insert(out.end(), { 'R', 'I', 'F', 'F' });
    plat::le::append_u32(out, 36 + data_size);
    out.insert(out.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    plat::le::append_u32(out, 16);
    plat::le::append_u16(out, 1); // PCM
    plat::le::append_u16(out, 1); // mono
    plat::le::append_u32(out, rate);
    plat::le::append_u32(out, rate * 2); // bytes per second
    plat::le::append_u16(out, 2); // block align
    plat::le::append_u16(out, 16); // bits per sample
    out.insert(out.end(), { 'd', 'a', 't', 'a' });
    plat::le::append_u32(out, data_size);
    for (int16_t s : samples)
        plat::le::append_u16(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<uint8_t> ComposeMidi(const TuneShape& shape)
{
    struct Event {
        uint32_t tick;
        int order; // note-offs before note-ons at the same tick
        std::vector<uint8_t> bytes;
    };
    std::vector<Event> events;
    const uint32_t eighth = kTicks / 2;
    for (const Note& n : tune_notes(shape)) {
        uint8_t ch = static_cast<uint8_t>(n.channel);
        uint32_t on = n.start * eighth, off = (n.start + n.length) * eighth - (n.channel == 9 ? eighth / 2 : 10);
        events.push_back({ on, 1,
            { static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(n.key), static_cast<uint8_t>(n.velocity) } });
        events.push_back({ off, 0, { static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(n.key), 0 } });
    }
    std::stable_sort(events.begin(), events.end(),
        [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });

    std::vector<uint8_t> track;
    const uint32_t us_per_beat = 60000000u / std::max<uint32_t>(1, shape.tempo);
    put_varlen(track, 0);
    track.insert(track.end(), { 0xFF, 0x51, 0x03 });
    put_be(track, us_per_beat, 3);
    put_varlen(track, 0);
    track.insert(track.end(), { 0xFF, 0x58, 0x04, 4, 2, 24, 8 }); // 4/4
    put_varlen(track, 0);
    track.insert(track.end(), { 0xC0, static_cast<uint8_t>(shape.program & 0x7F) });
    put_varlen(track, 0);
    track.insert(track.end(), { 0xC1, 33 }); // fingered bass
    uint32_t now = 0;
    for (const Event& e : events) {
        put_varlen(track, e.tick - now);
        now = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    put_varlen(track, shape.bars * 8 * eighth - now);
    track.insert(track.end(), { 0xFF, 0x2F, 0x00 });

    std::vector<uint8_t> out = { 'M', 'T', 'h', 'd' };
    put_be(out, 6, 4);
    put_be(out, 0, 2); // format 0
    put_be(out, 1, 2); // one track
    put_be(out, kTicks, 2);
    out.insert(out.end(), { 'M', 'T', 'r', 'k' });
    put_be(out, static_cast<uint32_t>(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

std::vector<int16_t> RenderTunePcm(const TuneShape& shape, uint32_t rate)
{
    const double eighth_s = 30.0 / std::max<uint32_t>(1, shape.tempo);
    const size_t frames = static_cast<size_t>(shape.bars * 8 * eighth_s * rate);
    std::vector<double> mix(frames * 2, 0.0);
    Lcg rng { shape.seed };
    for (const Note& n : tune_notes(shape)) {
        size_t start = static_cast<size_t>(n.start * eighth_s * rate);
        size_t len = static_cast<size_t>(n.length * eighth_s * rate);
        double freq = 440.0 * std::pow(2.0, (static_cast<int>(n.key) - 69) / 12.0);
        double pan = n.channel == 0 ? 0.35 : n.channel == 1 ? 0.65 : 0.5;
        double gain = n.velocity / 127.0 * (n.channel == 9 ? 0.15 : 0.25);
        for (size_t i = 0; i < len && start + i < frames; ++i) {
            double t = static_cast<double>(i) / rate;
            double env = std::exp(-3.0 * t) * std::min(1.0, i / (0.005 * rate));
            double v = n.channel == 9 ? (static_cast<int>(rng.next()) - 16384) / 16384.0 * std::exp(-30.0 * t)
                                      : std::sin(2 * M_PI * freq * t) * env;
            mix[(start + i) * 2] += v * gain * (1 - pan);
            mix[(start + i) * 2 + 1] += v * gain * pan;
        }
    }
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767));
    return out;
}

} // namespace samples
