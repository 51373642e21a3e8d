/*
 * Turns a WAV file's data chunk into float frames on demand. open_wav_decoder parses the header
 * once with parse_wav. Each read then seeks to the current frame's bytes, reads them into a
 * scratch buffer and converts them with pcm_to_float.
 */
#include <algorithm>
#include <vector>

#include "platform/audio/decoder.h"
#include "platform/audio/wav_reader.h"

namespace plat::audio {
namespace {

    // Streams the data chunk of a PCM WAV file, for long music that is not worth holding decoded.
    class WavDecoder final : public Decoder {
    public:
        WavDecoder(std::unique_ptr<ByteReader> reader, const WavLayout& layout)
            : reader_(std::move(reader))
            , layout_(layout)
            , total_frames_(layout.data_size / layout.format.frame_bytes())
        {
        }

        uint16_t channels() const override { return layout_.format.channels; }
        uint32_t rate() const override { return layout_.format.rate; }

        size_t read(float* out, size_t frames) override
        {
            const uint32_t frame_bytes = layout_.format.frame_bytes();
            // Clamps the request to the frames left. At the end, including after seeking to
            // total_frames_, nothing is read and 0 is returned.
            frames = static_cast<size_t>(std::min<uint64_t>(frames, total_frames_ - frame_));
            if (frames == 0)
                return 0;
            scratch_.resize(frames * frame_bytes);
            // The decoder seeks before every read, so seek() only has to move frame_. For example,
            // 16-bit stereo at frame 10 reads from data_offset + 40.
            if (!reader_->seek(layout_.data_offset + frame_ * frame_bytes))
                return 0;
            // A short read keeps only whole frames, and frame_ advances by the frames actually
            // read.
            const size_t got = reader_->read(scratch_.data(), scratch_.size()) / frame_bytes;
            const PcmData pcm = pcm_to_float(layout_.format, std::span(scratch_.data(), got * frame_bytes));
            // out must have room for frames times channels floats.
            std::copy(pcm.samples.begin(), pcm.samples.end(), out);
            frame_ += got;
            return got;
        }

        bool seek(uint64_t frame) override
        {
            // Seeking to exactly total_frames_ is allowed and leaves the decoder at the end.
            if (frame > total_frames_)
                return false;
            frame_ = frame;
            return true;
        }

    private:
        std::unique_ptr<ByteReader> reader_;
        WavLayout layout_;
        uint64_t total_frames_;
        uint64_t frame_ = 0;
        std::vector<uint8_t> scratch_;
    };

} // namespace

std::unique_ptr<Decoder> open_wav_decoder(std::unique_ptr<ByteReader> reader, std::string& error)
{
    const auto layout = parse_wav(*reader, error);
    if (!layout)
        return nullptr;
    return std::make_unique<WavDecoder>(std::move(reader), *layout);
}

} // namespace plat::audio
