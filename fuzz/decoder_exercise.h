#pragma once
// What both music decoders' targets ask of a stream their glue opened or refused: a refusal says
// why, an opened stream has a sane format, and reading and seeking stay within the buffers. The
// reads are bounded: a tiny file may describe hours of audio.

#include "platform/audio/decoder.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

template <typename Decoder>
int ExerciseDecoder(const std::unique_ptr<Decoder>& decoder, const std::string& error, std::size_t input_size,
    std::size_t block_frames, bool samples_in_range)
{
    if (!decoder) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (decoder->channels() < 1 || decoder->channels() > 2 || decoder->rate() == 0)
        std::abort();
    std::vector<float> pcm(2 * block_frames);
    for (int pass = 0; pass < 2; ++pass) {
        for (int block = 0; block < 64; ++block) {
            const std::size_t frames = decoder->read(pcm.data(), block_frames);
            if (frames > block_frames)
                std::abort();
            if (samples_in_range) {
                for (std::size_t i = 0; i < frames * decoder->channels(); ++i)
                    if (!(pcm[i] >= -1.0f && pcm[i] <= 1.0f))
                        std::abort();
            }
            if (frames == 0)
                break;
        }
        decoder->seek(input_size % 4096);
    }
    return 0;
}
