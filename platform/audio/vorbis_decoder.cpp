/*
 * Decodes Ogg Vorbis through vorbisfile, which pulls compressed bytes from a ByteReader through
 * three callbacks that take the reader as their opaque source. open_vorbis_decoder rewinds the
 * reader, and open then accepts only mono or stereo streams at a rate from 100 to 200000. After
 * that, read fills interleaved float frames and seek moves by PCM frame. The decoder owns the
 * reader, and ov_clear in the destructor body runs before the reader member is destroyed.
 */
#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "platform/audio/decoder.h"

namespace plat::audio {
namespace {

    // vorbisfile asks for count items of size bytes, but the reader counts bytes, so the byte
    // total is divided back into whole items. A zero size returns early so the division never
    // divides by zero.
    size_t reader_read(void* dest, size_t size, size_t count, void* source)
    {
        if (size == 0)
            return 0;
        auto* reader = static_cast<ByteReader*>(source);
        return reader->read(dest, size * count) / size;
    }

    // seek_target resolves offset and whence against the reader. A negative target, before the
    // start, is reported to vorbisfile as a failure with -1, as is a failed seek.
    int reader_seek(void* source, ogg_int64_t offset, int whence)
    {
        auto* reader = static_cast<ByteReader*>(source);
        const int64_t target = seek_target(*reader, offset, whence);
        if (target < 0)
            return -1;
        return reader->seek(static_cast<uint64_t>(target)) ? 0 : -1;
    }

    long reader_tell(void* source) { return static_cast<long>(static_cast<ByteReader*>(source)->tell()); }

    class VorbisDecoder final : public Decoder {
    public:
        explicit VorbisDecoder(std::unique_ptr<ByteReader> reader)
            : reader_(std::move(reader))
        {
        }
        ~VorbisDecoder() override
        {
            if (open_)
                ov_clear(&file_);
        }
        VorbisDecoder(const VorbisDecoder&) = delete;
        VorbisDecoder& operator=(const VorbisDecoder&) = delete;

        bool open(std::string& error)
        {
            // The close callback is null because the reader belongs to the decoder, not to
            // vorbisfile.
            const ov_callbacks callbacks { reader_read, reader_seek, nullptr, reader_tell };
            const int result = ov_open_callbacks(reader_.get(), &file_, nullptr, 0, callbacks);
            if (result != 0) {
                error = "not a readable Ogg Vorbis stream (" + std::to_string(result) + ")";
                return false;
            }
            // This is set as soon as ov_open_callbacks succeeds, so the destructor still clears
            // the file when the format check below rejects the stream.
            open_ = true;
            const vorbis_info* info = ov_info(&file_, -1);
            if (!info || info->channels < 1 || info->channels > 2 || info->rate < 100 || info->rate > 200000) {
                error = "Ogg Vorbis stream has an unsupported format";
                return false;
            }
            channels_ = static_cast<uint16_t>(info->channels);
            rate_ = static_cast<uint32_t>(info->rate);
            return true;
        }

        uint16_t channels() const override { return channels_; }
        uint32_t rate() const override { return rate_; }

        size_t read(float* out, size_t frames) override
        {
            size_t done = 0;
            while (done < frames) {
                float** pcm = nullptr;
                int link = 0;
                // Each call asks for at most 4096 frames. vorbisfile may return fewer, so the loop
                // keeps going until the request is filled or the stream stops.
                const int want = static_cast<int>(std::min<size_t>(frames - done, 4096));
                const long got = ov_read_float(&file_, &pcm, want, &link);
                if (got == OV_HOLE)
                    continue; // a gap in the data: vorbisfile resynchronises on the next call
                // Zero means end of stream and other negative values are errors. In either case,
                // the frames already decoded are returned.
                if (got <= 0)
                    break;
                const vorbis_info* info = ov_info(&file_, link);
                // A chained stream that changes its format mid-way ends here rather than playing wrong.
                if (!info || info->channels != channels_ || static_cast<uint32_t>(info->rate) != rate_)
                    break;
                // pcm holds one array per channel. Samples are interleaved into out frame by
                // frame, so frame done+i of a stereo stream lands at out[2*(done+i)] and
                // out[2*(done+i)+1].
                for (long i = 0; i < got; ++i)
                    for (int c = 0; c < channels_; ++c)
                        out[(done + i) * channels_ + c] = std::clamp(pcm[c][i], -1.0f, 1.0f);
                done += static_cast<size_t>(got);
            }
            return done;
        }

        // The frame is a PCM frame index, and ov_pcm_seek reports success as 0.
        bool seek(uint64_t frame) override { return ov_pcm_seek(&file_, static_cast<ogg_int64_t>(frame)) == 0; }

    private:
        std::unique_ptr<ByteReader> reader_;
        OggVorbis_File file_ {};
        bool open_ = false;
        uint16_t channels_ = 0;
        uint32_t rate_ = 0;
    };

} // namespace

std::unique_ptr<Decoder> open_vorbis_decoder(std::unique_ptr<ByteReader> reader, std::string& error)
{
    // A reader that cannot return to its start is refused before any decoder or vorbisfile state
    // is made.
    if (!reader->seek(0)) {
        error = "Ogg Vorbis data could not be read";
        return nullptr;
    }
    auto decoder = std::make_unique<VorbisDecoder>(std::move(reader));
    if (!decoder->open(error))
        return nullptr;
    return decoder;
}

} // namespace plat::audio
