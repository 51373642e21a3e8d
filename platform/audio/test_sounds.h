/*
 * Builds test sound files in memory as byte vectors. Little-endian helpers lay out RIFF chunks for
 * WAV files, and WavSpec lets a test set every header field, including wrong sizes and alignments.
 * The Vorbis encoder turns a sine into an Ogg stream page by page, and MP3 frames are repeated
 * unchanged. Big-endian and variable-length helpers assemble MIDI header and track chunks from
 * single events, and no builder keeps state between calls.
 */
#pragma once
// Sound files built by the tests themselves: WAV in any shape (good and broken), Ogg Vorbis
// through the encoder library, MP3 frames of silence, and MIDI files written byte by byte.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/le_bytes.h"

namespace plat::audio::test {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, uint32_t v) { plat::le::append_u16(b, static_cast<uint16_t>(v)); }
inline void put32(Bytes& b, uint32_t v) { plat::le::append_u32(b, v); }
inline void put_id(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

// A nonzero size_field replaces the true size, so a chunk can claim more or less than it holds; an
// odd body gets one pad byte unless pad is false, and the pad is never counted in the size.
inline void put_chunk(Bytes& b, const char* id, const Bytes& body, bool pad = true, uint32_t size_field = 0)
{
    put_id(b, id);
    put32(b, size_field ? size_field : static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && (body.size() & 1))
        b.push_back(0);
}

// Defaults give 16-bit mono at 44100 Hz with tag 1, integer PCM.
struct WavSpec {
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    uint16_t tag = 1;
    uint32_t fmt_size = 16; // 16, 18, or a wrong size
    Bytes samples;
    Bytes extra_chunk; // put before fmt as "LIST" when not empty (unpadded size kept odd)
    int32_t block_align = -1; // -1: computed
};

inline Bytes make_fmt(const WavSpec& s)
{
    Bytes fmt;
    put16(fmt, s.tag);
    put16(fmt, s.channels);
    put32(fmt, s.rate);
    // Stereo 16-bit gives an align of 4, so at 44100 Hz the byte rate written next is 176400.
    const uint32_t align = s.block_align >= 0 ? static_cast<uint32_t>(s.block_align) : s.channels * s.bits / 8u;
    put32(fmt, s.rate * align);
    put16(fmt, align);
    put16(fmt, s.bits);
    // Sixteen bytes are written above: fmt_size 18 adds two zero bytes, and the resize cuts 14
    // down so the bits field is lost.
    while (fmt.size() < s.fmt_size)
        fmt.push_back(0);
    fmt.resize(s.fmt_size);
    return fmt;
}

inline Bytes make_wav(const WavSpec& s)
{
    Bytes body;
    put_id(body, "WAVE");
    // Put first, so a reader must step over a chunk it does not know before it finds fmt.
    if (!s.extra_chunk.empty())
        put_chunk(body, "LIST", s.extra_chunk);
    put_chunk(body, "fmt ", make_fmt(s));
    put_chunk(body, "data", s.samples);
    Bytes file;
    put_id(file, "RIFF");
    // The RIFF size counts everything after itself: the WAVE id and every chunk with its pad byte.
    put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

inline Bytes samples16(const std::vector<int16_t>& values)
{
    Bytes b;
    // The uint16_t cast keeps a negative value's two's complement bits, low byte first.
    for (int16_t v : values)
        put16(b, static_cast<uint16_t>(v));
    return b;
}

// A sine of the given frequency and amplitude encoded as Ogg Vorbis.
inline Bytes make_ogg(uint32_t frames, uint32_t rate, int channels, double hz = 440.0, double amplitude = 0.5)
{
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    // An encoder that refuses the channel count or rate aborts the test process instead of
    // returning an empty file.
    if (vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), 0.4f) != 0)
        std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);
    ogg_page page;
    ogg_packet packet;
    const auto write_page = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    // The three header packets are flushed onto pages of their own before any audio is encoded.
    while (ogg_stream_flush(&stream, &page) != 0)
        write_page();
    uint32_t done = 0;
    bool eos = false;
    while (!eos) {
        // Audio goes in blocks of at most 1024 frames, so 2500 frames take calls of 1024, 1024 and
        // 452, then a call of 0.
        const uint32_t n = std::min<uint32_t>(1024, frames - done);
        if (n == 0) {
            // Writing zero frames ends the input, and the last page then carries the end-of-stream
            // flag that ends the loop; zero requested frames reach this at once.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (uint32_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * (done + i) / rate));
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    write_page();
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
    }
    // Teardown runs in the reverse order of setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// MPEG-1 Layer III frames at 128 kbit/s, 44.1 kHz, stereo, with empty side information: each
// decodes to 1152 frames of silence.
inline Bytes make_silent_mp3(int frame_count)
{
    Bytes out;
    for (int i = 0; i < frame_count; ++i) {
        // Four header bytes, then zeros: ten frames make 4170 bytes and decode to 11520 frames.
        Bytes frame(417, 0);
        frame[0] = 0xFF;
        frame[1] = 0xFB;
        frame[2] = 0x90;
        frame[3] = 0x00;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// MIDI building blocks.
inline void put_be32(Bytes& b, uint32_t v)
{
    // Big-endian, as MIDI files are: 6 becomes 00 00 00 06.
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<uint8_t>(v >> s));
}
// Seven bits a byte, the highest group first, with the top bit set on all but the last: 200
// becomes 0x81 0x48 and 0 becomes a single 0x00.
inline void put_vlq(Bytes& b, uint32_t v)
{
    uint8_t tmp[4];
    int n = 0;
    tmp[n++] = v & 0x7F;
    while ((v >>= 7) != 0)
        tmp[n++] = static_cast<uint8_t>((v & 0x7F) | 0x80);
    while (n > 0)
        b.push_back(tmp[--n]);
}
// A header chunk of length 6 holds the format, the track count and the division as 16-bit
// big-endian values, and one MTrk chunk with its byte length follows per track.
inline Bytes midi_file(uint16_t format, uint16_t division, const std::vector<Bytes>& tracks)
{
    Bytes b;
    put_id(b, "MThd");
    put_be32(b, 6);
    b.push_back(static_cast<uint8_t>(format >> 8));
    b.push_back(static_cast<uint8_t>(format));
    b.push_back(static_cast<uint8_t>(tracks.size() >> 8));
    b.push_back(static_cast<uint8_t>(tracks.size()));
    b.push_back(static_cast<uint8_t>(division >> 8));
    b.push_back(static_cast<uint8_t>(division));
    for (const Bytes& t : tracks) {
        put_id(b, "MTrk");
        put_be32(b, static_cast<uint32_t>(t.size()));
        b.insert(b.end(), t.begin(), t.end());
    }
    return b;
}
inline void ev(Bytes& t, uint32_t delta, std::initializer_list<uint8_t> bytes)
{
    // Any bytes may follow the delta, so a test can leave out a status byte or write a broken
    // event.
    put_vlq(t, delta);
    t.insert(t.end(), bytes.begin(), bytes.end());
}
inline void tempo(Bytes& t, uint32_t delta, uint32_t us)
{
    // A Set Tempo meta event holds three bytes of microseconds per quarter note, high byte first;
    // 500000 is 120 bpm.
    ev(t, delta,
        { 0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us) });
}
inline void end_track(Bytes& t, uint32_t delta) { ev(t, delta, { 0xFF, 0x2F, 0x00 }); }

// One bar of four quarter notes at 120 bpm, 96 ticks to the quarter: 3072 music ticks, 2 seconds.
inline Bytes one_bar_song()
{
    // No tempo event is written, so the song plays at the MIDI default of 120 bpm.
    Bytes t;
    ev(t, 0, { 0xC0, 0 }); // piano
    for (int i = 0; i < 4; ++i) {
        // Each note starts right after the last note-off and lasts 96 ticks, one quarter, and the
        // track ends with no delay after the fourth.
        ev(t, 0, { 0x90, 60, 100 });
        ev(t, 96, { 0x80, 60, 0 });
    }
    end_track(t, 0);
    return midi_file(0, 96, { t });
}

} // namespace plat::audio::test
