/*
 * Tests the WAV reader against files built in memory by make_wav from a WavSpec. It covers sample
 * conversion, chunk padding, rejected formats and their messages, and files whose stated sizes
 * disagree with their length. Each test feeds the bytes through a MemoryReader into load_wav or
 * parse_wav.
 */
#include "platform/audio/wav_reader.h"

#include <gtest/gtest.h>

#include "platform/audio/test_sounds.h"

using namespace plat::audio;
using namespace plat::audio::test;

namespace {

// Each call gets a fresh reader, so no read position carries over between cases.
std::optional<PcmData> load(const Bytes& file, std::string& error)
{
    MemoryReader reader(file);
    return load_wav(reader, error);
}

} // namespace

TEST(WavReader, ReadsEightAndSixteenBitMonoAndStereo)
{
    struct Case {
        uint16_t channels, bits;
        Bytes samples;
        std::vector<float> expected;
    };
    // Eight-bit samples are unsigned around 128 and scale by 1/128, so 255 gives 127/128 and 64
    // gives -0.5. Sixteen-bit samples are signed and scale by 1/32768, so 16384 gives 0.5.
    const Case cases[] = {
        { 1, 8, { 128, 255, 0 }, { 0.0f, 127 / 128.0f, -1.0f } },
        { 2, 8, { 0, 255, 128, 64 }, { -1.0f, 127 / 128.0f, 0.0f, -0.5f } },
        { 1, 16, samples16({ 0, 16384, -32768 }), { 0.0f, 0.5f, -1.0f } },
        { 2, 16, samples16({ 32767, -16384, 0, 8192 }), { 32767 / 32768.0f, -0.5f, 0.0f, 0.25f } },
    };
    for (const Case& c : cases) {
        WavSpec spec;
        spec.channels = c.channels;
        spec.bits = c.bits;
        spec.rate = 22050;
        spec.samples = c.samples;
        std::string error;
        const auto pcm = load(make_wav(spec), error);
        ASSERT_TRUE(pcm) << error;
        EXPECT_EQ(pcm->channels, c.channels);
        EXPECT_EQ(pcm->rate, 22050u);
        // Compared exactly, since every expected value is a small multiple of a power of two that
        // a float holds exactly.
        EXPECT_EQ(pcm->samples, c.expected) << c.channels << " channels, " << c.bits << " bits";
    }
}

TEST(WavReader, PadsOddChunksAndAcceptsTheExtendedFormatRecord)
{
    WavSpec spec;
    // This chunk lies ahead of fmt, so the walker must skip it. Without the rounding to an even
    // length, it would read the next chunk header one byte early.
    spec.extra_chunk = { 'a', 'b', 'c' }; // 3 bytes plus a pad byte before fmt
    spec.fmt_size = 18;
    spec.samples = samples16({ 100, -100 });
    std::string error;
    const auto pcm = load(make_wav(spec), error);
    ASSERT_TRUE(pcm) << error;
    // Two frames show that the data was found after the padded chunk and the 18-byte fmt record.
    EXPECT_EQ(pcm->frames(), 2u);
}

TEST(WavReader, RejectsWhatItCannotPlayWithAMessage)
{
    struct Case {
        const char* name;
        WavSpec spec;
        const char* message_part;
    };
    WavSpec base;
    base.samples = samples16({ 1, 2, 3, 4 });
    // Each case copies the working base and changes one field, so a failure points to that field
    // alone.
    auto with = [&](auto change) {
        WavSpec s = base;
        change(s);
        return s;
    };
    // The 14- and 40-byte cases fail the fmt size check before any field is read. The "no samples"
    // case keeps a data chunk but leaves it empty.
    const Case cases[] = {
        { "oversized fmt", with([](WavSpec& s) { s.fmt_size = 40; }), "fmt chunk has 40 bytes" },
        { "short fmt", with([](WavSpec& s) { s.fmt_size = 14; }), "fmt chunk has 14 bytes" },
        { "float samples", with([](WavSpec& s) { s.tag = 3; }), "not PCM (format tag 3)" },
        { "extensible", with([](WavSpec& s) { s.tag = 0xFFFE; }), "not PCM" },
        { "24-bit", with([](WavSpec& s) { s.bits = 24; }), "not supported" },
        { "six channels", with([](WavSpec& s) { s.channels = 6; }), "not supported" },
        { "zero rate", with([](WavSpec& s) { s.rate = 0; }), "not supported" },
        { "bad alignment", with([](WavSpec& s) { s.block_align = 3; }), "block alignment" },
        { "no samples", with([](WavSpec& s) { s.samples.clear(); }), "no samples" },
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(load(make_wav(c.spec), error)) << c.name;
        // Only part of the message is matched, so the wording around the numbers can change.
        EXPECT_NE(error.find(c.message_part), std::string::npos) << c.name << ": " << error;
    }
}

TEST(WavReader, BoundsEveryChunkByTheFile)
{
    WavSpec spec;
    spec.samples = samples16({ 10, 20, 30, 40 });
    const Bytes good = make_wav(spec);
    std::string error;

    // Cut inside the data: what is there plays, marked truncated (whole frames only).
    Bytes cut(good.begin(), good.end() - 3);
    MemoryReader cut_reader(cut);
    const auto layout = parse_wav(cut_reader, error);
    ASSERT_TRUE(layout) << error;
    EXPECT_TRUE(layout->truncated);
    EXPECT_EQ(layout->data_size, 4u);

    // A data size field far past the end is held to the file as well.
    Bytes huge = good;
    // The data chunk's size field sits just before the 8 sample bytes at the end of the file.
    const size_t data_size_at = huge.size() - 8 - 4;
    huge[data_size_at] = huge[data_size_at + 1] = huge[data_size_at + 2] = huge[data_size_at + 3] = 0xFF;
    const auto pcm = load(huge, error);
    ASSERT_TRUE(pcm) << error;
    // The 0xFFFFFFFF size is cut to the 8 bytes present, which gives back all four frames.
    EXPECT_EQ(pcm->frames(), 4u);

    // Cut inside the header, inside fmt, or before any data.
    const size_t cuts[] = { 0, 11, 20, 30, 36 };
    for (size_t size : cuts) {
        const Bytes part(good.begin(), good.begin() + static_cast<long>(size));
        EXPECT_FALSE(load(part, error)) << size << " bytes";
    }

    // A junk chunk whose size runs past the end hides nothing and overflows nothing.
    Bytes junk;
    put_id(junk, "RIFF");
    put32(junk, 100);
    put_id(junk, "WAVE");
    put_id(junk, "junk");
    // Held in 64 bits, this size makes the walk stop at the junk chunk instead of wrapping back
    // into the file, so the error is the missing fmt.
    put32(junk, 0xFFFFFFF0);
    EXPECT_FALSE(load(junk, error));
    EXPECT_NE(error.find("no fmt"), std::string::npos) << error;

    // The RIFF magic is right, but the form type at offset 8 is not WAVE.
    EXPECT_FALSE(load({ 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ' }, error));
    EXPECT_NE(error.find("not a RIFF WAVE"), std::string::npos) << error;
}
