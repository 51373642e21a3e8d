#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Standard MIDI files (formats 0 and 1) turned into one time-ordered event list in music time:
// 768 ticks to a quarter note whatever the file's own resolution, so start points, loop points
// and lengths are counted in the same units the engine reports.
namespace plat::audio {

inline constexpr uint32_t kMusicTicksPerQuarter = 768;
inline constexpr uint32_t kDefaultTempo = 500000; // microseconds per quarter note (120 bpm)
inline constexpr int64_t kMaxMusicTime = 0x7FFFFFFF;

struct MidiEvent {
    enum class Kind : uint8_t { Channel, Tempo, SysEx };
    int32_t time = 0; // music time
    Kind kind = Kind::Channel;
    uint8_t status = 0; // channel messages: status byte with channel
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint32_t value = 0; // Tempo: microseconds per quarter note; SysEx: index into MidiSong::sysex
};

struct MidiTempo {
    int32_t time = 0;
    uint32_t tempo = kDefaultTempo;
};

struct MidiSong {
    std::vector<MidiEvent> events; // sorted by time; same-time events keep file order
    std::vector<MidiTempo> tempos; // starts with time 0; sorted
    std::vector<std::vector<uint8_t>> sysex; // message bodies without the F0 and F7 bytes
    int32_t length = 0; // music time of the last track end

    uint32_t tempo_at(int32_t time) const;
    // First event at or after time.
    size_t first_event_at(int32_t time) const;
};

// Parses file bytes; every length is checked against the data. Returns null with error set for
// anything that is not a well-formed format 0 or 1 file.
std::shared_ptr<const MidiSong> parse_midi(std::span<const uint8_t> bytes, std::string& error);

} // namespace plat::audio
