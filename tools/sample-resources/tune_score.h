#pragma once
#include <array>
#include <cstdint>
#include <vector>

// A composed tune: notes in MIDI ticks on four channels, ready to be written as a MIDI file or
// rendered to PCM. Channel 0 sings the melody, 1 the harmony, 2 the bass, 9 the drums.
namespace samples {

inline constexpr uint32_t kTicksPerBeat = 480;
inline constexpr uint8_t kLeadChannel = 0, kHarmonyChannel = 1, kBassChannel = 2, kDrumChannel = 9;

struct ScoreNote {
    uint32_t start = 0, length = 0; // ticks; every note ends by the score's length
    uint8_t channel = 0, key = 60, velocity = 100;
};

struct Score {
    uint32_t tempo = 120; // beats per minute
    uint32_t beats = 4; // per bar (quarter notes)
    uint32_t bars = 16;
    std::array<uint8_t, 3> programs {}; // lead, harmony, bass
    uint8_t level = 100; // channel volume of every channel
    std::vector<ScoreNote> notes;

    uint32_t length() const { return bars * beats * kTicksPerBeat; }
    double seconds() const { return static_cast<double>(length()) / kTicksPerBeat * 60.0 / tempo; }
};

} // namespace samples
