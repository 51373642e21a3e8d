#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Synthesised stand-ins for the game's sound effects and background music.
namespace samples {

struct EffectShape {
    std::string wave = "square"; // square, sine, saw, triangle or noise
    double freq = 440; // Hz at the start
    double to = 440; // Hz at the end (a linear sweep)
    uint32_t ms = 150; // length
    uint32_t seed = 1; // noise and vibrato variety
};

inline constexpr uint32_t kEffectRate = 22050;

// Mono 16-bit PCM samples of an effect: the wave with a short attack and an exponential decay.
std::vector<int16_t> SynthesiseEffect(const EffectShape& shape);

// A RIFF WAVE file (PCM, 16 bits, one channel) holding the samples.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, uint32_t rate);

struct TuneShape {
    uint32_t tempo = 120; // beats per minute
    uint32_t root = 60; // MIDI note of the key's root
    uint32_t program = 0; // General MIDI melody instrument
    uint32_t bars = 8; // 4/4 bars
    uint32_t seed = 1; // melody variety
};

// A standard MIDI file (format 0, one track): a pentatonic melody over a bass line and a
// simple drum beat, ending exactly after the last bar so that restarting it loops cleanly.
std::vector<uint8_t> ComposeMidi(const TuneShape& shape);

// The same tune rendered to stereo 16-bit PCM at rate (simple additive voices), for encoders.
std::vector<int16_t> RenderTunePcm(const TuneShape& shape, uint32_t rate);

} // namespace samples
