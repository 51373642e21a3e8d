/*
 * Checks the encoder against the engine's own Vorbis decoder, checks that output is deterministic,
 * and checks that impossible options are refused.
 */
#include "platform/audio/ogg_encoder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/decoder.h"

using namespace plat::audio;

namespace {

// Interleaved stereo: left is a 440 Hz sine at amplitude 12000, right a 660 Hz sine at amplitude
// 6000.
std::vector<int16_t> stereo_sine(size_t frames, uint32_t rate)
{
    std::vector<int16_t> pcm(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        pcm[2 * i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440.0 * i / rate));
        pcm[2 * i + 1] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * 660.0 * i / rate));
    }
    return pcm;
}

TEST(OggEncoder, EncodedSoundDecodesToTheSameLengthAndShape)
{
    const auto pcm = stereo_sine(22050, 44100);
    std::vector<uint8_t> ogg;
    std::string error;
    ASSERT_TRUE(EncodeOggVorbis(pcm, {}, ogg, error)) << error;
    ASSERT_GT(ogg.size(), 4u);
    // Every Ogg page begins with the capture pattern "OggS".
    EXPECT_EQ(std::string(ogg.begin(), ogg.begin() + 4), "OggS");

    auto decoder
        = open_decoder(DecoderKind::Vorbis, std::make_unique<MemoryReader>(std::span<const uint8_t>(ogg)), error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->channels(), 2);
    EXPECT_EQ(decoder->rate(), 44100u);
    std::vector<float> out(4096 * 2);
    size_t total = 0;
    double energy_left = 0, energy_right = 0;
    while (size_t n = decoder->read(out.data(), 4096)) {
        for (size_t i = 0; i < n; ++i) {
            energy_left += out[2 * i] * out[2 * i];
            energy_right += out[2 * i + 1] * out[2 * i + 1];
        }
        total += n;
    }
    // 22050 frames at 44100 Hz is half a second. The decoder must give back exactly that many,
    // with no padding left by the encoder.
    EXPECT_EQ(total, 22050u);
    // The left channel was twice as loud as the right: about four times the energy.
    EXPECT_GT(energy_left, 3.0 * energy_right);
    // Bounds of 3 and 5 around the ideal ratio of 4 leave room for the lossy encoding.
    EXPECT_LT(energy_left, 5.0 * energy_right);
}

TEST(OggEncoder, SameSamplesGiveSameBytes)
{
    const auto pcm = stereo_sine(8000, 22050);
    OggEncodeOptions options;
    options.rate = 22050;
    std::vector<uint8_t> a, b;
    std::string error;
    ASSERT_TRUE(EncodeOggVorbis(pcm, options, a, error)) << error;
    ASSERT_TRUE(EncodeOggVorbis(pcm, options, b, error)) << error;
    // The default serial number is fixed, so two runs on the same samples must match byte for
    // byte.
    EXPECT_EQ(a, b);
}

TEST(OggEncoder, RefusesImpossibleOptions)
{
    const std::vector<int16_t> pcm(100, 0);
    std::vector<uint8_t> out;
    std::string error;
    OggEncodeOptions options;
    options.channels = 3;
    // Three channels fail the up-front check before any encoder state exists.
    EXPECT_FALSE(EncodeOggVorbis(pcm, options, out, error));
    EXPECT_FALSE(error.empty());
    options.channels = 1;
    // 1000 Hz is below the 8000 Hz lower bound.
    options.rate = 1000;
    EXPECT_FALSE(EncodeOggVorbis(pcm, options, out, error));
}

} // namespace
