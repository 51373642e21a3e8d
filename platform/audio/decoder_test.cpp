/*
 * Tests the decoders end to end on generated sounds. It decodes Vorbis from memory and from a
 * region of a file, decodes 8-bit WAV with seeking, and decodes silent MP3 with rewinding. It also
 * checks that data which is none of these is refused. decode_all drains a decoder until read
 * returns 0, and rms measures the level of what came out.
 */
#include "platform/audio/decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/audio/test_sounds.h"

using namespace plat::audio;
using namespace plat::audio::test;

namespace {

std::vector<float> decode_all(Decoder& decoder)
{
    std::vector<float> all;
    // Room for 777 frames of every channel. A read may return fewer, so only n times channels
    // floats are kept from each chunk.
    std::vector<float> chunk(777 * decoder.channels());
    while (const size_t n = decoder.read(chunk.data(), 777))
        all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<long>(n * decoder.channels()));
    return all;
}

double rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (float s : samples)
        sum += s * s;
    // Empty input gives 0 rather than a division by zero.
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

std::unique_ptr<ByteReader> memory(Bytes bytes) { return std::make_unique<MemoryReader>(std::move(bytes)); }

} // namespace

TEST(Decoder, VorbisDecodesTheEncodedSineAndSeeksBackToTheStart)
{
    std::string error;
    auto decoder = open_decoder(DecoderKind::Vorbis, memory(make_ogg(22050, 22050, 2, 440, 0.5)), error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->channels(), 2);
    EXPECT_EQ(decoder->rate(), 22050u);
    const auto first = decode_all(*decoder);
    // 22050 frames of two channels make 44100 floats.
    EXPECT_EQ(first.size(), 22050u * 2);
    // A sine of peak 0.5 has an RMS of 0.5/√2, about 0.354; the tolerance leaves room for lossy
    // coding.
    EXPECT_NEAR(rms(first), 0.5 / std::sqrt(2.0), 0.03);
    ASSERT_TRUE(decoder->seek(0));
    const auto again = decode_all(*decoder);
    // After seeking to 0, the same samples come out again bit for bit.
    EXPECT_EQ(again, first);
}

TEST(Decoder, VorbisReadsARegionOfAFile)
{
    // The process id keeps this directory apart from that of another run at the same time.
    const auto dir = std::filesystem::temp_directory_path() / ("tessaly_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Bytes ogg = make_ogg(4410, 44100, 1);
    const std::string path = (dir / "pack.bin").string();
    {
        std::ofstream out(path, std::ios::binary);
        const std::string before(1000, 'x');
        out.write(before.data(), static_cast<std::streamsize>(before.size()));
        out.write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
        out.write(before.data(), 17);
    }
    std::string error;
    // The file holds 1000 filler bytes, then the Ogg stream, then 17 more. The reader sees only
    // the stream, so sniffing finds "OggS" at its position 0.
    auto decoder = open_any_decoder(FileReader::open(path, 1000, ogg.size()), error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decode_all(*decoder).size(), 4410u);
    // Only ogg.size() + 17 bytes follow offset 1000, so a region of ogg.size() + 1000 does not fit
    // and open returns null.
    EXPECT_FALSE(FileReader::open(path, 1000, ogg.size() + 1000)); // region past the end
    std::filesystem::remove_all(dir);
}

TEST(Decoder, WavStreamsItsDataChunk)
{
    WavSpec spec;
    spec.channels = 2;
    spec.bits = 8;
    spec.samples = { 0, 255, 128, 128, 64, 192 };
    std::string error;
    auto decoder = open_any_decoder(memory(make_wav(spec)), error);
    ASSERT_TRUE(decoder) << error;
    // Unsigned 8-bit samples center on 128 and map as (s - 128) / 128: 0 gives -1, 255 gives
    // 127/128, 64 gives -0.5 and 192 gives 0.5.
    EXPECT_EQ(decode_all(*decoder), (std::vector<float> { -1.0f, 127 / 128.0f, 0, 0, -0.5f, 0.5f }));
    // Six samples over two channels make three frames. Frame 2 begins with 64, hence -0.5, and
    // frame 4 lies past the end.
    ASSERT_TRUE(decoder->seek(2));
    float frame[2];
    EXPECT_EQ(decoder->read(frame, 1), 1u);
    EXPECT_EQ(frame[0], -0.5f);
    EXPECT_FALSE(decoder->seek(4));
}

TEST(Decoder, Mp3DecodesSilentFramesAndRewinds)
{
    std::string error;
    auto decoder = open_any_decoder(memory(make_silent_mp3(20)), error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->rate(), 44100u);
    EXPECT_EQ(decoder->channels(), 2);
    const auto all = decode_all(*decoder);
    // An MPEG-1 Layer III frame holds 1152 samples per channel; the test accepts 18 to 20 frames'
    // worth out of the 20 made.
    EXPECT_GE(all.size() / 2, 18u * 1152);
    EXPECT_LE(all.size() / 2, 20u * 1152);
    EXPECT_EQ(rms(all), 0.0);
    ASSERT_TRUE(decoder->seek(0));
    EXPECT_EQ(decode_all(*decoder).size(), all.size());
}

TEST(Decoder, GarbageIsRefusedByEveryKind)
{
    Bytes garbage(4096);
    // A fixed byte pattern, with a first byte that starts the Ogg signature but does not complete
    // it.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(i * 37 + 11);
    garbage[0] = 'O'; // not quite "OggS"
    for (DecoderKind kind : { DecoderKind::Wav, DecoderKind::Vorbis, DecoderKind::Mp3 }) {
        std::string error;
        EXPECT_FALSE(open_decoder(kind, memory(garbage), error)) << static_cast<int>(kind);
        EXPECT_FALSE(error.empty());
    }
    // An Ogg stream cut after its headers opens or fails cleanly, and never reads out of bounds.
    Bytes ogg = make_ogg(44100, 44100, 1);
    // Keeps only the first third of the stream's bytes.
    ogg.resize(ogg.size() / 3);
    std::string error;
    if (auto decoder = open_decoder(DecoderKind::Vorbis, memory(ogg), error)) {
        // Whatever opens must give fewer frames than the whole uncut stream.
        EXPECT_LT(decode_all(*decoder).size(), 44100u);
    }
}
