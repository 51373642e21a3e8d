/*
 * Turns a Score into a standard MIDI file held in memory. Each note becomes a note-on and a
 * note-off clipped to the score's length, and these are sorted by tick. A tempo, time-signature
 * and per-channel set-up block comes first, and every event is written with a variable-length
 * delta time. The header and track chunk are wrapped around the track last, since the chunk needs
 * its byte count.
 */
#include "tools/sample-resources/midi_writer.h"

#include <algorithm>

namespace samples {
namespace {

    // Writes the low `bytes` bytes of v, most significant first: v = 0x07A120 with bytes = 3 gives
    // 07 A1 20.
    void put_be(std::vector<uint8_t>& out, uint32_t v, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    // MIDI variable-length number: 7 bits per byte, with the high bit set on all but the last. It
    // is built low group first and then emitted in reverse, so 200 gives 0x48, then 0x81, and is
    // written as 81 48. Five bytes hold any 32-bit value.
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

    struct Event {
        uint32_t tick;
        int order; // note-offs before note-ons at the same tick, so a repeated key restarts
        uint8_t status, data1, data2;
    };

} // namespace

std::vector<uint8_t> EncodeMidi(const Score& score)
{
    std::vector<Event> events;
    const uint32_t end = score.length();
    for (const ScoreNote& n : score.notes) {
        // Notes that start at or after the end, or have no length, are dropped. The others have
        // their note-off clipped to the end.
        if (n.start >= end || n.length == 0)
            continue;
        const uint32_t off = std::min(end, n.start + n.length);
        events.push_back({ n.start, 1, static_cast<uint8_t>(0x90 | n.channel), n.key, n.velocity });
        events.push_back({ off, 0, static_cast<uint8_t>(0x80 | n.channel), n.key, 0 });
    }
    // The sort is stable, so events with equal tick and order keep their score order.
    std::stable_sort(events.begin(), events.end(),
        [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });

    std::vector<uint8_t> track;
    // Microseconds per beat, with a zero tempo treated as 1: 120 gives 500000.
    const uint32_t us_per_beat = 60000000u / std::max<uint32_t>(1, score.tempo);
    put_varlen(track, 0);
    track.insert(track.end(), { 0xFF, 0x51, 0x03 });
    put_be(track, us_per_beat, 3);
    put_varlen(track, 0);
    // Time signature: score.beats over a quarter (2^2), 24 clocks per click, 8 thirty-seconds per
    // quarter.
    track.insert(track.end(), { 0xFF, 0x58, 0x04, static_cast<uint8_t>(score.beats), 2, 24, 8 });
    // Channel set-up: program, volume, pan, reverb. The melody sits in the middle, the harmony
    // a little left, the drums a little right; the bass dry and centred.
    struct Setup {
        uint8_t channel, program, pan, reverb;
    };
    const Setup setups[] = {
        { kLeadChannel, score.programs[0], 64, 48 },
        { kHarmonyChannel, score.programs[1], 44, 56 },
        { kBassChannel, score.programs[2], 64, 16 },
        { kDrumChannel, 0, 76, 32 },
    };
    for (const Setup& s : setups) {
        const uint8_t ch = s.channel;
        track.insert(track.end(), { 0x00, static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(s.program & 0x7F) });
        track.insert(
            track.end(), { 0x00, static_cast<uint8_t>(0xB0 | ch), 7, static_cast<uint8_t>(score.level & 0x7F) });
        track.insert(track.end(), { 0x00, static_cast<uint8_t>(0xB0 | ch), 10, s.pan });
        track.insert(track.end(), { 0x00, static_cast<uint8_t>(0xB0 | ch), 91, s.reverb });
    }
    uint32_t now = 0;
    for (const Event& e : events) {
        put_varlen(track, e.tick - now);
        now = e.tick;
        track.insert(track.end(), { e.status, e.data1, e.data2 });
    }
    // Pads the end-of-track event out to the score's length even when the last note ends earlier.
    put_varlen(track, end - now);
    track.insert(track.end(), { 0xFF, 0x2F, 0x00 });

    std::vector<uint8_t> out = { 'M', 'T', 'h', 'd' };
    put_be(out, 6, 4);
    put_be(out, 0, 2); // format 0
    put_be(out, 1, 2); // one track
    put_be(out, kTicksPerBeat, 2);
    out.insert(out.end(), { 'M', 'T', 'r', 'k' });
    put_be(out, static_cast<uint32_t>(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

} // namespace samples
