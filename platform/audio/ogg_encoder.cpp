/*
 * Encodes interleaved 16-bit PCM into an Ogg Vorbis byte stream with libvorbis and libogg. Encoder
 * owns the C state, and its flags record which parts were set up so the destructor clears only
 * those. EncodeOggVorbis checks the options and sets up VBR encoding. It then writes the three
 * header packets, flushed onto pages of their own. After that it feeds the audio in chunks of at
 * most 1024 frames, turning blocks into packets and packets into pages until a page carries the
 * end-of-stream mark.
 */
#include "platform/audio/ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace plat::audio {
namespace {

    // The encoder's C state, released in reverse order of creation whatever happens.
    struct Encoder {
        vorbis_info info {};
        vorbis_comment comment {};
        vorbis_dsp_state dsp {};
        vorbis_block block {};
        ogg_stream_state stream {};
        // dsp_ready is set only after analysis and block init, and stream_ready after
        // ogg_stream_init. If vorbis_encode_init_vbr refuses, the destructor clears just the
        // comment and the info.
        bool dsp_ready = false, stream_ready = false;

        Encoder()
        {
            vorbis_info_init(&info);
            vorbis_comment_init(&comment);
        }
        ~Encoder()
        {
            if (stream_ready)
                ogg_stream_clear(&stream);
            if (dsp_ready) {
                vorbis_block_clear(&block);
                vorbis_dsp_clear(&dsp);
            }
            vorbis_comment_clear(&comment);
            vorbis_info_clear(&info);
        }
        Encoder(const Encoder&) = delete;
        Encoder& operator=(const Encoder&) = delete;
    };

    // A page's bytes are its header followed by its body, appended in that order.
    void append_page(std::vector<uint8_t>& out, const ogg_page& page)
    {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }

} // namespace

bool EncodeOggVorbis(
    std::span<const int16_t> samples, const OggEncodeOptions& options, std::vector<uint8_t>& out, std::string& error)
{
    // When the options are refused here or by the encoder, out is left untouched; it is cleared
    // only once both have accepted them.
    if (options.channels < 1 || options.channels > 2 || options.rate < 8000 || options.rate > 192000) {
        error = "Ogg Vorbis: one or two channels at 8000-192000 Hz";
        return false;
    }
    Encoder enc;
    if (vorbis_encode_init_vbr(&enc.info, options.channels, static_cast<long>(options.rate), options.quality) != 0) {
        error = "Ogg Vorbis: the encoder refused the rate or quality";
        return false;
    }
    vorbis_analysis_init(&enc.dsp, &enc.info);
    vorbis_block_init(&enc.dsp, &enc.block);
    enc.dsp_ready = true;
    ogg_stream_init(&enc.stream, options.serial);
    enc.stream_ready = true;

    out.clear();
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&enc.stream, &header);
    ogg_stream_packetin(&enc.stream, &header_comment);
    ogg_stream_packetin(&enc.stream, &header_code);
    ogg_page page;
    // Flushing forces the header packets onto pages even when these are not full, so the audio
    // data starts on a page of its own.
    while (ogg_stream_flush(&enc.stream, &page) != 0)
        append_page(out, page);

    const size_t channels = static_cast<size_t>(options.channels);
    // A trailing partial frame is dropped: 5 stereo samples give 2 frames, and the fifth sample is
    // ignored.
    const size_t frames = samples.size() / channels;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // For 22050 frames this gives 21 chunks of 1024 (21504 frames), then one of 546, then n ==
        // 0, which signals the end. Empty input signals the end on the first pass.
        const size_t n = std::min<size_t>(1024, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&enc.dsp, 0); // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (size_t c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
            done += n;
        }
        // Packets are taken from the bitrate manager below, so vorbis_analysis is given no packet
        // to fill.
        while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
            vorbis_analysis(&enc.block, nullptr);
            vorbis_bitrate_addblock(&enc.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&enc.dsp, &packet)) {
                ogg_stream_packetin(&enc.stream, &packet);
                // pageout yields a page only when enough data is queued, or when the end-of-stream
                // packet forces out the last page.
                while (ogg_stream_pageout(&enc.stream, &page) != 0) {
                    append_page(out, page);
                    // The outer loop stops only after the inner loops have drained every packet
                    // and page.
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
    }
    return true;
}

} // namespace plat::audio
