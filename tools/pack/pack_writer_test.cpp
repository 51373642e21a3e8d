/*
 * Checks the archive writer against a hand-read layout and against temporary folders and list
 * files. PackBuild's bytes are read back as little-endian fields and compared with zlib's CRC-32
 * and with LzssEncodeBlock output. The fixture makes a fresh folder for each test with mkdtemp and
 * removes it afterwards.
 */
#include "tools/pack/pack_writer.h"

#include "engine/core/lzss_encoder.h"
#include "engine/core/pack_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The top byte is cast before shifting so that a value of 0x80 or more is not shifted into an
// int's sign bit.
uint32_t U32(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// zlib's crc32 started at 0 is the standard CRC-32, so these expectations tie FileCrc32 to it.
uint32_t ZlibCrc(std::string_view text)
{
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

class PackWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "packtest-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why the string must be mutable.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Creates any missing parent folders so that a test can write a nested path in one call.
    void Write(const std::string& relative, const Bytes& data)
    {
        const fs::path p = dir_ / fs::path(relative);
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    }
    fs::path dir_;
};

TEST(PackWriter, LaysOutHeaderDirectoryAndData)
{
    Bytes archive;
    std::string error;
    const std::string longName = std::string(100, 'x') + ".png";
    ASSERT_TRUE(PackBuild(std::vector<PackSource> { { "resource/bmp/a.png", B("AAA"), false },
                              { longName, B("longer data"), false }, { "z.txt", B("zzzzzzzzzzzzzzzz"), true } },
        archive, &error))
        << error;
    ASSERT_EQ(std::memcmp(archive.data(), "PACK", 4), 0);
    ASSERT_EQ(U32(archive, 4), 3u);
    const std::size_t e0 = kPackHeaderSize, e1 = e0 + kPackEntrySize, e2 = e1 + kPackEntrySize;
    // The expected CRC is of the normalised name: upper case with '\' separators.
    EXPECT_EQ(U32(archive, e0 + kPackCrcField), ZlibCrc("RESOURCE\\BMP\\A.PNG"));
    EXPECT_EQ(U32(archive, e0 + kPackOffsetField), e2 + kPackEntrySize); // data right after the directory
    EXPECT_EQ(U32(archive, e0 + kPackSizeField), 3u);
    // The second entry's data follows the first entry's 3 bytes directly.
    EXPECT_EQ(U32(archive, e1 + kPackOffsetField), e2 + kPackEntrySize + 3);
    // The name field keeps 63 bytes and its terminator; the CRC covers the whole name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(archive.data() + e1)), std::string(63, 'X'));
    std::string upper = longName;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(U32(archive, e1 + kPackCrcField), ZlibCrc(upper));
    // The compressed entry is an LZSS block.
    const uint32_t zOffset = U32(archive, e2 + kPackOffsetField);
    // The third entry's recorded size is the encoded size, and its bytes end the archive.
    const Bytes stored(archive.begin() + zOffset, archive.begin() + zOffset + U32(archive, e2 + kPackSizeField));
    EXPECT_EQ(stored, LzssEncodeBlock(B("zzzzzzzzzzzzzzzz")));
    EXPECT_EQ(zOffset + stored.size(), archive.size());

    // Both calls fail, but error is checked only after the second one, the 260-byte name.
    EXPECT_FALSE(PackBuild(std::vector<PackSource> { { "", B("x"), false } }, archive, &error));
    EXPECT_FALSE(PackBuild(std::vector<PackSource> { { std::string(260, 'a'), B("x"), false } }, archive, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PackWriterTest, CollectsAFolderWithShiftJisNames)
{
    Write("resource/BMP/b.png", B("b"));
    Write("resource/BMP/a.png", B("a"));
    // The name on disk is UTF-8 (テスト); the narrow literals of this source are Shift-JIS.
    Write("resource/\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.txt", B("t"));
    std::vector<PackSource> sources;
    std::string error;
    // lzss is passed as true, so every collected entry is marked for compression.
    ASSERT_TRUE(PackCollectFolder(dir_.string(), true, sources, &error)) << error;
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0].name, "resource\\BMP\\a.png");
    EXPECT_EQ(sources[1].name, "resource\\BMP\\b.png");
    // The expected name is the Shift-JIS form of the UTF-8 name on disk.
    EXPECT_EQ(sources[2].name, "resource\\\x83\x65\x83\x58\x83\x67.txt");
    EXPECT_EQ(sources[2].data, B("t"));
    EXPECT_TRUE(sources[0].lzss);
    EXPECT_FALSE(PackCollectFolder((dir_ / "missing").string(), false, sources, &error));
}

TEST_F(PackWriterTest, ReadsAListAndWritesTheArchive)
{
    Write("src/One.txt", B("one"));
    Write("other.bin", B("two"));
    // Covers a comment, a blank line, a CRLF line, a renaming source and a per-line lzss flag. The
    // first entry names its source with '\' and lower case, while the file on disk is src/One.txt.
    Write("list.txt", B("# comment\n\nsrc\\one.txt\r\nrenamed\\two.dat\tother.bin\nsrc/one.txt\tsrc/One.txt\tlzss\n"));
    std::vector<PackSource> sources;
    std::string error;
    ASSERT_TRUE(PackReadList((dir_ / "list.txt").string(), dir_.string(), false, sources, &error)) << error;
    ASSERT_EQ(sources.size(), 3u);
    // Names keep the case and separators they were written with.
    EXPECT_EQ(sources[0].name, "src\\one.txt");
    EXPECT_EQ(sources[0].data, B("one")); // found whatever the letter case
    EXPECT_EQ(sources[1].name, "renamed\\two.dat");
    EXPECT_EQ(sources[1].data, B("two"));
    EXPECT_TRUE(sources[2].lzss);
    EXPECT_FALSE(sources[0].lzss);

    const std::string archive = (dir_ / "out.bin").string();
    // After a successful write, only the final file remains.
    ASSERT_TRUE(PackWriteFile(archive, sources, &error)) << error;
    EXPECT_TRUE(fs::exists(archive));
    EXPECT_FALSE(fs::exists(archive + ".part"));

    // Three fields whose third is not "lzss" are rejected.
    Write("bad.txt", B("a\tb\tc\n"));
    EXPECT_FALSE(PackReadList((dir_ / "bad.txt").string(), dir_.string(), false, sources, &error));
    // A source that does not exist makes the whole list fail.
    Write("missing.txt", B("nothere.txt\n"));
    EXPECT_FALSE(PackReadList((dir_ / "missing.txt").string(), dir_.string(), false, sources, &error));
}

} // namespace
