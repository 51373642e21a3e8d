/*
 * Parses a Standard MIDI File of format 0 or 1 into a MidiSong. The song holds the events of all
 * tracks merged in time order, a tempo map and the bodies of system exclusive messages.
 * parse_track walks one track chunk with a Cursor, turning delta times into absolute ticks and
 * tagging each event with an order number counted across the whole file. parse_midi reads the
 * header, runs parse_track over each MTrk chunk, sorts by tick and then order, and converts ticks
 * to music time with one scale for the song. tempo_at and first_event_at search the finished song
 * and rely on its lists being sorted by time.
 */
#include "platform/audio/midi_file.h"

#include <algorithm>
#include <cstring>

namespace plat::audio {
namespace {

    // Bounds-checked reading over a byte span. Each method returns false instead of reading past
    // the end; only vlq may have consumed bytes before it fails.
    class Cursor {
    public:
        Cursor(std::span<const uint8_t> bytes)
            : bytes_(bytes)
        {
        }
        bool at_end() const { return pos_ >= bytes_.size(); }
        size_t left() const { return bytes_.size() - pos_; }
        bool byte(uint8_t& out)
        {
            if (at_end())
                return false;
            out = bytes_[pos_++];
            return true;
        }
        bool peek(uint8_t& out) const
        {
            if (at_end())
                return false;
            out = bytes_[pos_];
            return true;
        }
        // Variable-length quantity of at most four bytes (28 bits), as the format allows.
        bool vlq(uint32_t& out)
        {
            // Each byte adds seven bits, high bits first, and a clear top bit ends the number:
            // 0x81 0x00 is 128. Four bytes that all have the top bit set fail.
            out = 0;
            for (int i = 0; i < 4; ++i) {
                uint8_t b = 0;
                if (!byte(b))
                    return false;
                out = (out << 7) | (b & 0x7F);
                if (!(b & 0x80))
                    return true;
            }
            return false;
        }
        bool take(size_t size, std::span<const uint8_t>& out)
        {
            if (size > left())
                return false;
            out = bytes_.subspan(pos_, size);
            pos_ += size;
            return true;
        }

    private:
        std::span<const uint8_t> bytes_;
        size_t pos_ = 0;
    };

    // Big-endian, as the numbers in the file's chunk headers are.
    uint32_t be32(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
    uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

    struct TimedEvent {
        // Absolute tick within the track, before conversion to music time.
        uint64_t tick;
        uint32_t order; // file order, to keep same-time events stable across tracks
        MidiEvent event;
    };

    // Ticks beyond this could not be music time any more; refusing them keeps the arithmetic exact.
    constexpr uint64_t kMaxTick = uint64_t { 1 } << 40;

    struct TrackResult {
        // The tick of the track's last event or end marker, which becomes the song's length.
        uint64_t end_tick = 0;
    };

    bool parse_track(std::span<const uint8_t> data, uint32_t& order, std::vector<TimedEvent>& out,
        std::vector<std::vector<uint8_t>>& sysex, TrackResult& result, std::string& error)
    {
        Cursor in(data);
        uint64_t tick = 0;
        // Running status: the last channel status, reused when an event starts with a data byte; 0
        // means none is set.
        uint8_t running = 0;
        while (!in.at_end()) {
            uint32_t delta = 0;
            if (!in.vlq(delta)) {
                error = "MIDI track has a bad delta time";
                return false;
            }
            tick += delta;
            if (tick > kMaxTick) {
                error = "MIDI track is too long";
                return false;
            }
            // Set before the event is read, so the end marker's own delta counts toward the
            // track's length.
            result.end_tick = tick;
            uint8_t status = 0;
            if (!in.peek(status)) {
                error = "MIDI track ends inside an event";
                return false;
            }
            // A status byte is consumed. A data byte stays in the stream, to be read as the first
            // data byte under running status.
            if (status & 0x80)
                in.byte(status);
            else if (running)
                status = running;
            else {
                error = "MIDI data byte without a status";
                return false;
            }

            if (status == 0xFF) {
                // Meta and system exclusive events clear running status, so a data byte after them
                // without a new status is refused.
                running = 0;
                uint8_t type = 0;
                uint32_t length = 0;
                std::span<const uint8_t> body;
                // take checks length against the bytes left, so an oversized length fails instead
                // of reading out of the track.
                if (!in.byte(type) || !in.vlq(length) || !in.take(length, body)) {
                    error = "MIDI meta event runs past its track";
                    return false;
                }
                // Any bytes after the end marker in this chunk are ignored.
                if (type == 0x2F)
                    return true; // end of track
                // Set Tempo holds three big-endian bytes of microseconds per quarter note. It is
                // the only meta type kept, and a zero tempo is dropped.
                if (type == 0x51 && length == 3) {
                    const uint32_t tempo = (body[0] << 16) | (body[1] << 8) | body[2];
                    if (tempo > 0) {
                        MidiEvent e;
                        e.kind = MidiEvent::Kind::Tempo;
                        e.value = tempo;
                        out.push_back({ tick, order++, e });
                    }
                }
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                running = 0;
                uint32_t length = 0;
                std::span<const uint8_t> body;
                if (!in.vlq(length) || !in.take(length, body)) {
                    error = "MIDI system exclusive message runs past its track";
                    return false;
                }
                // F7 packets carry escaped raw bytes or continuations: not sent.
                if (status == 0xF0) {
                    // A trailing F7 terminator is dropped, so a stored body holds only the bytes
                    // after F0.
                    if (!body.empty() && body.back() == 0xF7)
                        body = body.first(body.size() - 1);
                    MidiEvent e;
                    e.kind = MidiEvent::Kind::SysEx;
                    // value is the body's index in the song's sysex list.
                    e.value = static_cast<uint32_t>(sysex.size());
                    sysex.emplace_back(body.begin(), body.end());
                    out.push_back({ tick, order++, e });
                }
                continue;
            }
            if (status >= 0xF0) {
                error = "MIDI track holds a system message that files may not contain";
                return false;
            }
            running = status;
            // The high nibble is the message kind; the channel stays in status.
            const uint8_t kind = status & 0xF0;
            MidiEvent e;
            e.status = status;
            uint8_t d = 0;
            if (!in.byte(d)) {
                error = "MIDI track ends inside an event";
                return false;
            }
            e.data1 = d & 0x7F;
            // Program change (C0) and channel pressure (D0) carry one data byte; every other
            // channel message carries two, masked to seven bits like the first.
            if (kind != 0xC0 && kind != 0xD0) {
                if (!in.byte(d)) {
                    error = "MIDI track ends inside an event";
                    return false;
                }
                e.data2 = d & 0x7F;
            }
            out.push_back({ tick, order++, e });
        }
        return true; // a track without an end marker ends with its data
    }

} // namespace

// Returns the last tempo whose time is at or before time, scanning from the start; before every
// entry, or when there are none, kDefaultTempo applies.
uint32_t MidiSong::tempo_at(int32_t time) const
{
    uint32_t tempo = kDefaultTempo;
    for (const MidiTempo& t : tempos) {
        if (t.time > time)
            break;
        tempo = t.tempo;
    }
    return tempo;
}

size_t MidiSong::first_event_at(int32_t time) const
{
    // Binary search for the first event whose time is not before time; gives events.size() when
    // all events are earlier.
    const auto it = std::lower_bound(
        events.begin(), events.end(), time, [](const MidiEvent& e, int32_t t) { return e.time < t; });
    return static_cast<size_t>(it - events.begin());
}

std::shared_ptr<const MidiSong> parse_midi(std::span<const uint8_t> bytes, std::string& error)
{
    // Fourteen bytes cover the 8-byte chunk header and the three 16-bit fields read below.
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) {
        error = "not a standard MIDI file";
        return nullptr;
    }
    const uint32_t header_size = be32(bytes.data() + 4);
    // bytes.size() is at least 14 here, so the subtraction cannot wrap; a longer header is
    // accepted and its extra bytes are skipped through position.
    if (header_size < 6 || header_size > bytes.size() - 8) {
        error = "MIDI header has a bad size";
        return nullptr;
    }
    const uint16_t format = be16(bytes.data() + 8);
    const uint16_t track_count = be16(bytes.data() + 10);
    const uint16_t division = be16(bytes.data() + 12);
    if (format > 1) {
        error = "MIDI format " + std::to_string(format) + " is not supported";
        return nullptr;
    }
    // Ticks per quarter note, or SMPTE frames x ticks per frame (then time is absolute and the
    // song is laid out at the default tempo: one second is two quarter notes).
    uint64_t tick_scale_num = kMusicTicksPerQuarter;
    // With ticks per quarter, say 480, a tick becomes kMusicTicksPerQuarter / 480 of music time.
    uint64_t tick_scale_den = division;
    const bool smpte = (division & 0x8000) != 0;
    if (smpte) {
        // The high byte is the negated frame rate as a signed byte, so 0xE7 gives 25 fps; the low
        // byte is ticks per frame. With 25 and 40 there are 1000 ticks a second, each worth 2 *
        // kMusicTicksPerQuarter / 1000.
        const int fps = -static_cast<int8_t>(division >> 8);
        const int per_frame = division & 0xFF;
        tick_scale_num = 2ull * kMusicTicksPerQuarter;
        // A high byte that gives no positive rate is clamped to 0, and the zero scale is refused
        // below.
        tick_scale_den = static_cast<uint64_t>(std::max(fps, 0)) * per_frame;
    }
    if (tick_scale_den == 0) {
        error = "MIDI header has a zero time division";
        return nullptr;
    }

    std::vector<TimedEvent> timed;
    auto song = std::make_shared<MidiSong>();
    uint32_t order = 0;
    uint64_t end_tick = 0;
    int tracks_read = 0;
    size_t position = 8 + header_size;
    // Stops after track_count tracks or when fewer than 8 bytes remain for a chunk header, so
    // trailing bytes are ignored.
    while (tracks_read < track_count && bytes.size() - position >= 8) {
        const uint8_t* chunk = bytes.data() + position;
        const uint32_t size = be32(chunk + 4);
        if (size > bytes.size() - position - 8) {
            error = "MIDI chunk runs past the end of the file";
            return nullptr;
        }
        // Chunks of other types are skipped and not counted as tracks.
        if (std::memcmp(chunk, "MTrk", 4) == 0) {
            TrackResult result;
            if (!parse_track(bytes.subspan(position + 8, size), order, timed, song->sysex, result, error))
                return nullptr;
            // The song lasts as long as its longest track.
            end_tick = std::max(end_tick, result.end_tick);
            ++tracks_read;
        }
        position += 8 + size;
    }
    if (tracks_read == 0) {
        error = "MIDI file has no tracks";
        return nullptr;
    }

    // Multiplies before dividing and rounds down.
    const auto to_music_time = [&](uint64_t tick) { return tick * tick_scale_num / tick_scale_den; };
    // No event's tick exceeds end_tick, so passing this check also keeps every event's time within
    // int32.
    if (to_music_time(end_tick) > static_cast<uint64_t>(kMaxMusicTime)) {
        error = "MIDI file is too long";
        return nullptr;
    }
    // order is unique across the file, so events at one tick keep file order, with earlier tracks
    // first.
    std::stable_sort(timed.begin(), timed.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    song->events.reserve(timed.size());
    // The map opens with the default tempo at 0, which a tempo event at time 0 overwrites by the
    // rule below.
    song->tempos.push_back({ 0, kDefaultTempo });
    for (TimedEvent& t : timed) {
        t.event.time = static_cast<int32_t>(to_music_time(t.tick));
        if (t.event.kind == MidiEvent::Kind::Tempo) {
            // SMPTE times are already absolute, so tempo events go into neither the map nor the
            // event list.
            if (smpte)
                continue;
            // Two changes at the same music time leave only the later one.
            if (song->tempos.back().time == t.event.time)
                song->tempos.back().tempo = t.event.value;
            else
                song->tempos.push_back({ t.event.time, t.event.value });
        }
        // Tempo events also stay in the event list, at their place in time.
        song->events.push_back(t.event);
    }
    // The length is the time of the latest event or end marker in any track.
    song->length = static_cast<int32_t>(to_music_time(end_tick));
    return song;
}

} // namespace plat::audio
