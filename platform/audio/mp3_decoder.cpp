/*
 * Decodes MP3 data from a ByteReader into 32-bit float frames using libmpg123. The library pulls
 * its bytes through the reader_read and reader_seek callbacks, which receive the ByteReader
 * pointer passed to mpg123_open_handle. open must succeed before channels, rate, read or seek mean
 * anything. open_mp3_decoder is the only entry point out of this file and returns null when open
 * fails. A stream keeps the rate and channel count it was opened with, and read stops if the
 * stream later changes format.
 */
#include <mpg123.h>

#include <mutex>
#include <sys/types.h>

#include "platform/audio/decoder.h"

namespace plat::audio {
namespace {

    ssize_t reader_read(void* source, void* dest, size_t size)
    {
        return static_cast<ssize_t>(static_cast<ByteReader*>(source)->read(dest, size));
    }

    // Resolves offset and whence against the reader. A negative target or a refused seek returns
    // -1, which mpg123 takes as a failed seek.
    off_t reader_seek(void* source, off_t offset, int whence)
    {
        auto* reader = static_cast<ByteReader*>(source);
        const int64_t target = seek_target(*reader, offset, whence);
        if (target < 0 || !reader->seek(static_cast<uint64_t>(target)))
            return -1;
        return static_cast<off_t>(target);
    }

    // Used by handle_ so that every exit path, including a failed open, closes and frees the
    // handle.
    struct HandleDeleter {
        void operator()(mpg123_handle* handle) const
        {
            mpg123_close(handle);
            mpg123_delete(handle);
        }
    };

    class Mp3Decoder final : public Decoder {
    public:
        explicit Mp3Decoder(std::unique_ptr<ByteReader> reader)
            : reader_(std::move(reader))
        {
        }

        bool open(std::string& error)
        {
            // Library setup runs once per process, even when decoders are opened from several
            // threads at once.
            static std::once_flag once;
            std::call_once(once, [] { mpg123_init(); });
            int result = MPG123_OK;
            handle_.reset(mpg123_new(nullptr, &result));
            if (!handle_) {
                error = "MP3 decoder could not be created";
                return false;
            }
            mpg123_param(handle_.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
            // Float output in whatever rate and channel count the stream has; the mixer resamples.
            mpg123_format_none(handle_.get());
            const long* rates = nullptr;
            size_t count = 0;
            mpg123_rates(&rates, &count);
            // Allows float32 mono and stereo at every rate the library can decode, so no rate or
            // channel conversion happens here.
            for (size_t i = 0; i < count; ++i)
                mpg123_format(handle_.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
            // The reader is rewound first so decoding starts at byte 0 even if the reader was read
            // before. Any failure in the chain reports the same text.
            if (mpg123_replace_reader_handle(handle_.get(), reader_read, reader_seek, nullptr) != MPG123_OK
                || !reader_->seek(0) || mpg123_open_handle(handle_.get(), reader_.get()) != MPG123_OK) {
                error = "MP3 data could not be opened";
                return false;
            }
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            // Fails when no format can be read or the channel count is outside 1 to 2. Either way
            // the data held no usable frames.
            if (mpg123_getformat(handle_.get(), &rate, &channels, &encoding) != MPG123_OK || channels < 1
                || channels > 2) {
                error = "no MP3 frames found";
                return false;
            }
            rate_ = static_cast<uint32_t>(rate);
            channels_ = static_cast<uint16_t>(channels);
            return true;
        }

        uint16_t channels() const override { return channels_; }
        uint32_t rate() const override { return rate_; }

        size_t read(float* out, size_t frames) override
        {
            // Example: stereo gives 2 × 4 = 8 bytes per frame, so asking for 100 frames requests
            // 800 bytes; 400 bytes returned adds 50 to done.
            const size_t frame_bytes = channels_ * sizeof(float);
            size_t done = 0;
            while (done < frames) {
                size_t got = 0;
                const int result = mpg123_read(handle_.get(), reinterpret_cast<unsigned char*>(out + done * channels_),
                    (frames - done) * frame_bytes, &got);
                done += got / frame_bytes;
                if (result == MPG123_NEW_FORMAT) {
                    long rate = 0;
                    int channels = 0;
                    int encoding = 0;
                    mpg123_getformat(handle_.get(), &rate, &channels, &encoding);
                    if (channels != channels_ || static_cast<uint32_t>(rate) != rate_)
                        break; // a stream that changes format mid-way ends here
                    continue;
                }
                // End of stream, any error or an empty read ends the loop, so the caller can get
                // fewer frames than it asked for.
                if (result != MPG123_OK || got == 0)
                    break;
            }
            return done;
        }

        bool seek(uint64_t frame) override
        {
            // mpg123 counts this offset in PCM frames, the same unit as frame. A negative result
            // is an error.
            return mpg123_seek(handle_.get(), static_cast<off_t>(frame), SEEK_SET) >= 0;
        }

    private:
        std::unique_ptr<ByteReader> reader_;
        // Declared after reader_, so it is destroyed first, while the reader its callbacks point
        // to still exists.
        std::unique_ptr<mpg123_handle, HandleDeleter> handle_;
        uint32_t rate_ = 0;
        uint16_t channels_ = 0;
    };

} // namespace

std::unique_ptr<Decoder> open_mp3_decoder(std::unique_ptr<ByteReader> reader, std::string& error)
{
    auto decoder = std::make_unique<Mp3Decoder>(std::move(reader));
    if (!decoder->open(error))
        return nullptr;
    return decoder;
}

} // namespace plat::audio
