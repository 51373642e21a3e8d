/*
 * Tests the PACK directory parser and the file layer that mounts an archive. GoodArchive builds a
 * two-entry archive with PackBuild, and MalformedArchives spoils it in ten ways. Each spoiled
 * archive must either have its whole directory refused or have only entry A marked out of range.
 * The same ten archives are then mounted as pack 0, where every lookup of a.txt must fail and log
 * in red, while b.txt stays loadable only if the directory survived. Further cases cover an empty
 * archive, two names that share a CRC, and an archive replaced on disk between loads.
 */
#include "engine/core/file_internal.h"
#include "engine/core/file_test_support.h"
#include "engine/core/pack_archive.h"
#include "platform/os/le_bytes.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using filetest::B;
using filetest::Bytes;
using filetest::FileSystemTest;

// A good archive of two entries, "A.TXT" then "B.TXT", for the cases to spoil.
Bytes GoodArchive()
{
    std::vector<uint8_t> archive;
    std::string error;
    EXPECT_TRUE(PackBuild(
        std::vector<PackSource> { { "a.txt", B("alpha"), false }, { "b.txt", B("beta"), false } }, archive, &error));
    return archive;
}

// Entry fields are addressed as a record start plus a field offset: the first record starts at 8
// and the second at 88.
constexpr std::size_t kFirst = kPackHeaderSize; // first entry record
constexpr std::size_t kSecond = kPackHeaderSize + kPackEntrySize;

struct Malformed {
    const char* name;
    Bytes archive;
    bool directoryRejected; // the whole directory is refused, not only entry A
};

// Cases with directoryRejected set break the header or directory; the others break only the first
// entry's offset or size, so entry B must stay usable.
std::vector<Malformed> MalformedArchives()
{
    std::vector<Malformed> cases;
    Bytes a = GoodArchive();
    // 0xFFFFFFFF is over kPackMostEntries and also far over what the file could hold.
    plat::le::put_u32(a, 4, 0xFFFFFFFFu);
    cases.push_back({ "huge count", a, true });

    a = GoodArchive();
    // The largest count the file's length allows, plus one, so the bound (size - 8) / 80 is tested
    // right at its edge.
    plat::le::put_u32(a, 4, static_cast<uint32_t>((a.size() - kPackHeaderSize) / kPackEntrySize + 1));
    cases.push_back({ "count one past what the file holds", a, true });

    a = GoodArchive();
    // Cut to 98 bytes: the header still says two entries, but (98 - 8) / 80 = 1, and the bytes end
    // 10 bytes into the second record.
    a.resize(kSecond + 10);
    cases.push_back({ "truncated directory", a, true });

    // Five bytes, shorter than the 8-byte header.
    cases.push_back({ "header only half there", B("PACK\x01"), true });
    cases.push_back({ "empty file", Bytes {}, true });

    a = GoodArchive();
    std::memcpy(a.data(), "KCAP", 4);
    cases.push_back({ "wrong signature", a, true });

    a = GoodArchive();
    // The data would start one byte past the archive's last byte.
    plat::le::put_u32(a, kFirst + kPackOffsetField, static_cast<uint32_t>(a.size() + 1));
    cases.push_back({ "offset past end", a, false });

    a = GoodArchive();
    // A size equal to the whole archive, from an offset past the header, must end beyond the
    // archive.
    plat::le::put_u32(a, kFirst + kPackSizeField, static_cast<uint32_t>(a.size()));
    cases.push_back({ "size runs past end", a, false });

    a = GoodArchive();
    // 0xFFFFFF00 + 0x200 is 0x100000100, which wraps to 0x100 in 32 bits; only a sum kept wider
    // than u32 sees it as out of range.
    plat::le::put_u32(a, kFirst + kPackOffsetField, 0xFFFFFF00u);
    plat::le::put_u32(a, kFirst + kPackSizeField, 0x200u);
    cases.push_back({ "offset + size overflows 32 bits", a, false });

    a = GoodArchive();
    // Offset 8 plus 0xFFFFFFFF ends near 4 GiB, far past this small archive.
    plat::le::put_u32(a, kFirst + kPackOffsetField, 8);
    plat::le::put_u32(a, kFirst + kPackSizeField, 0xFFFFFFFFu);
    cases.push_back({ "size near 4 GiB", a, false });
    return cases;
}

TEST(PackArchive, ParsesWhatTheWriterBuilds)
{
    const Bytes archive = GoodArchive();
    PackDirectory directory;
    std::string error;
    // The whole archive serves as the prefix, so the directory is never cut short.
    ASSERT_TRUE(PackParseDirectory(archive, archive.size(), directory, &error)) << error;
    ASSERT_EQ(directory.entries.size(), 2u);
    uint32_t crc = 0;
    // The lookup uses the CRC of the upper-case name, although the entry was built from "b.txt".
    ASSERT_TRUE(FileNameCrc("B.TXT", &crc));
    const PackEntryInfo* b = PackFindEntry(directory, crc);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->inRange);
    EXPECT_EQ(Bytes(archive.begin() + b->offset, archive.begin() + b->offset + b->size), B("beta"));
    // The unread name field holds the normalised name.
    EXPECT_STREQ(reinterpret_cast<const char*>(archive.data() + kSecond), "B.TXT");
}

TEST(PackArchive, ParserRejectsOrMarksEveryMalformedArchive)
{
    for (const Malformed& c : MalformedArchives()) {
        PackDirectory directory;
        std::string error;
        const bool parsed = PackParseDirectory(c.archive, c.archive.size(), directory, &error);
        EXPECT_EQ(parsed, !c.directoryRejected) << c.name;
        if (parsed) {
            // Entry 0 is A, the one spoiled; entry 1 is B, which must still be in range.
            EXPECT_FALSE(directory.entries[0].inRange) << c.name;
            EXPECT_TRUE(directory.entries[1].inRange) << c.name;
        } else {
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
}

TEST_F(FileSystemTest, MalformedArchiveLogsRedAndFindsNothing)
{
    // Every public way in (Load, FileOpen, FileResolvePath and FileExistsInPack) must miss a.txt
    // for each spoiled archive.
    for (const Malformed& c : MalformedArchives()) {
        SCOPED_TRACE(c.name);
        Write("bad.bin", c.archive);
        FileSetPackFile(0, "", "bad.bin");
        const int redBefore = RedLines();
        Bytes data;
        EXPECT_FALSE(Load("a.txt", data));
        FileStream* stream = FileOpen("a.txt", true);
        EXPECT_EQ(stream, nullptr);
        FileClose(stream);
        std::array<char, kFilePathSize> where {};
        EXPECT_FALSE(FileResolvePath(where.data(), "a.txt"));
        EXPECT_FALSE(FileExistsInPack("a.txt"));
        // Each spoiled archive must add at least one red log line.
        EXPECT_GT(RedLines(), redBefore);
        // A spoiled entry leaves the rest of the archive usable; a spoiled directory does not.
        EXPECT_EQ(Load("b.txt", data), !c.directoryRejected);
        // Removed so that the next case writes its own archive.
        std::remove("bad.bin");
    }
}

TEST_F(FileSystemTest, ArchiveWithNoEntriesFindsNothing)
{
    // With no sources the archive is the bare 8-byte header.
    WritePack("empty.bin", {});
    EXPECT_EQ(Read("empty.bin").size(), kPackHeaderSize);
    FileSetPackFile(0, "", "empty.bin");
    Bytes data;
    EXPECT_FALSE(Load("a.txt", data));
    EXPECT_FALSE(FileExistsInPack(""));
    // A count of zero is a valid directory, so nothing is logged in red.
    EXPECT_EQ(RedLines(), 0);
}

TEST_F(FileSystemTest, FirstEntryOfACrcWins)
{
    // "a.txt" and "A.TXT" normalise to the same CRC; the directory keeps the index of the first
    // record in firstByCrc.
    WritePack("dup.bin", { { "a.txt", B("first"), false }, { "A.TXT", B("second"), false } });
    FileSetPackFile(0, "", "dup.bin");
    Bytes data;
    ASSERT_TRUE(Load("a.txt", data));
    EXPECT_EQ(data, B("first"));
}

// The parsed directory is kept between lookups, but an archive replaced under the same name must
// be read again: a new file, a new size, or a new modification time.
TEST_F(FileSystemTest, ReplacedArchiveIsReadAgain)
{
    // The settle time is set to 0 for this test and put back to 2 at its end.
    FilePackSetSettleSeconds(0);
    // utimensat takes the access time and then the modification time; both writes use the same
    // past times, so the times alone cannot show the change.
    const timespec past[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    const timespec later[2] = { { 1000000500, 0 }, { 1000000500, 0 } };
    auto pack = [&](const std::string& path, const std::vector<PackSource>& sources, const timespec* times) {
        WritePack(path, sources);
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    pack("res.bin", { { "one.txt", B("111"), false } }, past);
    FileSetPackFile(0, "", "res.bin");
    Bytes data;
    ASSERT_TRUE(Load("one.txt", data));
    ASSERT_TRUE(Load("one.txt", data)); // from the kept directory
    EXPECT_EQ(data, B("111"));

    // Another file renamed into place: same size, same times.
    pack("res.bin", { { "two.txt", B("222"), false } }, past);
    // Failing to find one.txt proves that the directory was read again, not kept.
    EXPECT_FALSE(Load("one.txt", data));
    ASSERT_TRUE(Load("two.txt", data));
    EXPECT_EQ(data, B("222"));

    // Rewritten in place, same size, new modification time.
    Bytes archive;
    std::string error;
    ASSERT_TRUE(PackBuild(std::vector<PackSource> { { "six.txt", B("666"), false } }, archive, &error));
    // The size is asserted equal, so only the new modification time can reveal this rewrite.
    ASSERT_EQ(archive.size(), Read("res.bin").size());
    Write("res.bin", archive);
    ASSERT_EQ(utimensat(AT_FDCWD, "res.bin", later, 0), 0);
    EXPECT_FALSE(Load("two.txt", data));
    ASSERT_TRUE(Load("six.txt", data));

    // Rewritten in place with a new size, times put back.
    ASSERT_TRUE(PackBuild(
        std::vector<PackSource> { { "six.txt", B("666"), false }, { "7.txt", B("7"), false } }, archive, &error));
    // The second build has two entries, so the size differs while the times are set back to the
    // same later value.
    Write("res.bin", archive);
    ASSERT_EQ(utimensat(AT_FDCWD, "res.bin", later, 0), 0);
    ASSERT_TRUE(Load("7.txt", data));
    EXPECT_EQ(data, B("7"));
    // Restored for the tests that run after this one.
    FilePackSetSettleSeconds(2);
}

} // namespace
