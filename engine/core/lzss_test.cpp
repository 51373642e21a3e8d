/*
 * Tests the LZSS block and stream decoders against hand-built streams, malformed headers, short
 * output buffers and every truncation of an encoded block, then round-trips the encoder over
 * several inputs. Block builds a block by putting the 8-byte header in front of a stream. Decode
 * sizes its output from LzssGetSize and then calls LzssDecode. As the hand-made cases encode it, a
 * stream is a series of groups, each led by a flag byte. Its bits, lowest first, mark each item as
 * a literal byte (1) or a two-byte ring reference (0).
 */
#include "engine/core/lzss.h"
#include "engine/core/lzss_encoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the "LZSS" signature and the size as little-endian bytes, so a size of 0x12345678 becomes
// 78 56 34 12, then appends the stream unchanged.
Bytes Block(uint32_t size, const Bytes& stream)
{
    Bytes block { 'L', 'Z', 'S', 'S', static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
        static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24) };
    block.insert(block.end(), stream.begin(), stream.end());
    return block;
}

// Decodes with an output buffer of exactly the header's size.
bool Decode(const Bytes& block, Bytes& out)
{
    // A negative size means the header was refused, and then no output is allocated.
    const int32_t size = LzssGetSize(block.data(), block.size());
    if (size < 0)
        return false;
    // Prefilling with 0xCC makes any byte the decoder leaves unwritten show up as a mismatch.
    out.assign(static_cast<std::size_t>(size), 0xCC);
    return LzssDecode(block.data(), block.size(), out.data(), out.size());
}

Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }

struct StreamCase {
    const char* name;
    uint32_t size;
    Bytes stream;
    Bytes expected;
};

TEST(Lzss, HandMadeStreams)
{
    // In a reference, the first byte is the low eight bits of the ring position, the second byte's
    // high nibble gives the top four bits, and its low nibble is the length minus 3. For example,
    // 0xF0 0xF3 means position 0xFF0 and length 6, so after the literals a and b at 0xFF0 and
    // 0xFF1 it copies ababab.
    const StreamCase cases[] = {
        { "literals only", 16,
            { 0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xFF, 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p' },
            Text("abcdefghijklmnop") },
        // The ring starts zeroed, so a reference before anything was written copies zeros.
        { "reference at start reads zeros", 4, { 0x00, 0x00, 0x00, 0xFE, 0x01 }, { 0, 0, 0, 0 } },
        // Output starts at ring position 0xFF0; a reference there overlaps the bytes it produces.
        { "overlapping reference", 8, { 0x03, 'a', 'b', 0xF0, 0xF3 }, Text("abababab") },
        { "length nibble 0 copies 3", 5, { 0x03, 'x', 'y', 0xF0, 0xF0 }, Text("xyxyx") },
        { "length nibble F copies 18", 20, { 0x03, 'x', 'y', 0xF0, 0xFF }, Text("xyxyxyxyxyxyxyxyxyxy") },
        // The size ends inside a reference: the rest of it is ignored.
        { "size ends inside a reference", 4, { 0x03, 'x', 'y', 0xF0, 0xFF }, Text("xyxy") },
        // The size ends inside a group: the unused flag bits and trailing bytes are ignored.
        { "size ends inside a group", 2, { 0xFF, 'a', 'b', 'c' }, Text("ab") },
        // Positions wrap around the ring: 0xFFF then 0x000.
        { "reference wraps the ring", 3, { 0x00, 0xFF, 0xF0 }, { 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes block = Block(c.size, c.stream);
        EXPECT_EQ(LzssGetSize(block.data(), block.size()), static_cast<int32_t>(c.size));
        Bytes out;
        ASSERT_TRUE(Decode(block, out));
        EXPECT_EQ(out, c.expected);

        // The same stream without its header must decode identically through LzssDecodeStream into
        // a buffer of exactly the stated size.
        Bytes raw(c.size);
        ASSERT_TRUE(LzssDecodeStream(c.stream.data(), c.stream.size(), raw.data(), raw.size()));
        EXPECT_EQ(raw, c.expected);
    }
}

TEST(Lzss, RejectsBadHeadersWithoutTouchingTheOutput)
{
    struct HeaderCase {
        const char* name;
        Bytes block;
        int32_t size;
    };
    // Sizes of 2^31 and above do not fit the int32_t that LzssGetSize returns, so they count as
    // refused. A size of 0 is reported as 0, yet LzssDecode still returns false for it.
    const HeaderCase cases[] = {
        { "no signature", { 'L', 'Z', 'S', 'X', 1, 0, 0, 0, 0xFF, 'a' }, -1 },
        { "shorter than a header", { 'L', 'Z', 'S', 'S', 1, 0, 0 }, -1 },
        { "empty", {}, -1 },
        { "size of 2^31", Block(0x80000000u, { 0xFF, 'a' }), -1 },
        { "size of 2^32 - 1", Block(0xFFFFFFFFu, { 0xFF, 'a' }), -1 },
        { "decoded size 0", Block(0, { 0xFF, 'a' }), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LzssGetSize(c.block.data(), c.block.size()), c.size);
        // The 0xCC sentinel shows that a refused block leaves the caller's buffer as it was.
        Bytes out(16, 0xCC);
        EXPECT_FALSE(LzssDecode(c.block.data(), c.block.size(), out.data(), out.size()));
        EXPECT_EQ(out, Bytes(16, 0xCC));
    }
    EXPECT_EQ(LzssGetSize(nullptr, 0), -1);
    EXPECT_FALSE(LzssHasSignature(nullptr, 8));
}

TEST(Lzss, OutputSmallerThanTheDecodedSizeIsRefused)
{
    // The header asks for 4 bytes but only 3 are offered, so nothing is written, not even the
    // first 3.
    const Bytes block = Block(4, { 0xFF, 'a', 'b', 'c', 'd' });
    Bytes out(3, 0xCC);
    EXPECT_FALSE(LzssDecode(block.data(), block.size(), out.data(), out.size()));
    EXPECT_EQ(out, Bytes(3, 0xCC));
}

TEST(Lzss, EveryTruncationFailsCleanly)
{
    // Forty phrases with varying numbers give the encoder both literals and references to write.
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "the quick brown fox " + std::to_string(i * 7919 % 97) + " ";
    const Bytes data(text.begin(), text.end());
    const Bytes block = LzssEncodeBlock(data);
    Bytes out;
    ASSERT_TRUE(Decode(block, out));
    ASSERT_EQ(out, data);
    // The encoder writes no byte the decoder does not need, so every shorter block is truncated.
    // Each is copied into its own buffer so that a read past its end is caught.
    for (std::size_t length = 0; length < block.size(); ++length) {
        const Bytes cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
        Bytes dst(data.size());
        EXPECT_FALSE(LzssDecode(cut.data(), cut.size(), dst.data(), dst.size())) << length;
        // A prefix shorter than the header has no stream part to test on its own.
        if (length >= kLzssHeaderSize) {
            EXPECT_FALSE(
                LzssDecodeStream(cut.data() + kLzssHeaderSize, cut.size() - kLzssHeaderSize, dst.data(), dst.size()))
                << length;
        }
    }
}

TEST(Lzss, EncoderRoundTrips)
{
    // A linear congruential generator with a fixed seed gives the same bytes on every run; bits 16
    // to 23 of the state become each byte.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    Bytes random(10000);
    for (auto& b : random)
        b = next();
    Bytes runs;
    // Runs of 300 equal bytes cycling through the values 0 to 6 should compress well; the size
    // check below requires the block to be under a fifth of the input.
    for (int i = 0; i < 20000; ++i)
        runs.push_back(static_cast<uint8_t>((i / 300) % 7));
    // Repeats farther apart than the ring must not be referenced.
    Bytes distant;
    // There are three identical 5000-byte copies, so each repeat lies 5000 bytes back, farther
    // than the 4096 positions 0x000 to 0xFFF a reference can address.
    for (int block = 0; block < 3; ++block)
        for (int i = 0; i < 5000; ++i)
            distant.push_back(static_cast<uint8_t>((i * 31 + i / 17) & 0xFF));
    const Bytes one { 42 };
    const Bytes zeros(5000, 0);

    for (const Bytes* data : std::initializer_list<const Bytes*> { &random, &runs, &distant, &one, &zeros }) {
        const Bytes block = LzssEncodeBlock(*data);
        Bytes out;
        ASSERT_TRUE(Decode(block, out));
        EXPECT_EQ(out, *data);
    }
    EXPECT_LT(LzssEncodeBlock(runs).size(), runs.size() / 5);
    // Empty input encodes to an empty stream.
    EXPECT_TRUE(LzssEncodeStream({}).empty());
}

TEST(Lzss, StreamDecodesExactlyTheRequestedSize)
{
    const Bytes stream { 0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h' };
    Bytes out(5, 0xCC);
    out.push_back(0x77);
    // Decoding 5 of the 8 literals stops at the requested size and leaves the sixth byte, 0x77,
    // untouched.
    ASSERT_TRUE(LzssDecodeStream(stream.data(), stream.size(), out.data(), 5));
    EXPECT_EQ(out, (Bytes { 'a', 'b', 'c', 'd', 'e', 0x77 }));
    // A zero size needs no input or output, so null pointers are accepted.
    EXPECT_TRUE(LzssDecodeStream(nullptr, 0, nullptr, 0));
    // Nine bytes are requested but the stream holds only eight literals, so it runs out and fails.
    EXPECT_FALSE(LzssDecodeStream(stream.data(), stream.size(), out.data(), 9));
}

} // namespace
