/*
 * Checks FileStream over one loose file and one archive region holding the same ten bytes. Reads
 * stop at the stream's end, and seeks outside it are refused without moving. Streams record what
 * was opened, null streams are ignored and LZSS entries come out as stored. Closing restores the
 * file's times, and read-only files open only for reading. Each test starts from a setup that also
 * writes pack.bin, with the region between two other entries, and puts it in slot 0 with an empty
 * folder.
 */
#include "engine/core/file_test_support.h"
#include "engine/core/lzss_encoder.h"

#include <array>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using filetest::B;
using filetest::Bytes;
using filetest::FileSystemTest;

using Stream = UniqueFileStream;

// Where the stream stands, counted from its start (the descriptor's position is a file offset).
int64_t Tell(const FileStream* s) { return static_cast<int64_t>(lseek(s->handle, 0, SEEK_CUR)) - s->base; }

Bytes ReadUpTo(FileStream* s, uint32_t size)
{
    // Filled with 0xEE and then cut to the count FileRead returned, so bytes it did not write
    // never take part in a comparison.
    Bytes out(size, 0xEE);
    out.resize(FileRead(s, size, out.data()));
    return out;
}

class FileStreamTest : public FileSystemTest {
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // The region sits between other entries, so reads and seeks that leave it would show.
        WritePack("pack.bin",
            { { "before.txt", B("BBBBBBBB"), false }, { "snd\\region.txt", B("0123456789"), false },
                { "after.txt", B("AAAAAAAA"), false } });
        Write("loose/region.txt", B("0123456789"));
        // With an empty folder and root, the slot's loose attempt is the name itself, and the
        // archive is tried when that file is missing.
        FileSetPackFile(0, "", "pack.bin");
    }
};

// The same checks over a loose file and over an archive region.
TEST_F(FileStreamTest, ReadAndSeekStayInsideTheStream)
{
    // The first name has no loose file, so it comes from pack.bin's entry; the second exists only
    // as a loose file. The mixed separators show that both spellings reach their files.
    for (const char* name : { "snd/region.txt", "loose\\region.txt" }) {
        SCOPED_TRACE(name);
        Stream s(FileOpen(name, true));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(FileGetSize(s.get()), 10u);
        EXPECT_EQ(ReadUpTo(s.get(), 4), B("0123"));
        EXPECT_EQ(ReadUpTo(s.get(), 100), B("456789")); // only the bytes left
        EXPECT_EQ(ReadUpTo(s.get(), 100), Bytes {}); // at the end: nothing

        // Run in order from the end of the stream (position 10). Begin 0 gives 0; current -1 would
        // be -1, refused; end 0 gives 10; end +1 and current +1 would be 11, refused; end -10
        // gives 0; end -11 would be -1; begin 11 would pass the end; begin 7, then current -2,
        // gives 5.
        struct SeekCase {
            int32_t offset;
            uint32_t origin;
            bool ok;
            int64_t position; // afterwards, from the stream start
        } seeks[] = {
            { 0, kFileSeekBegin, true, 0 },
            { -1, kFileSeekCurrent, false, 0 },
            { 0, kFileSeekEnd, true, 10 },
            { 1, kFileSeekEnd, false, 10 },
            { 1, kFileSeekCurrent, false, 10 },
            { -10, kFileSeekEnd, true, 0 },
            { -11, kFileSeekEnd, false, 0 },
            { 11, kFileSeekBegin, false, 0 },
            { 7, kFileSeekBegin, true, 7 },
            { -2, kFileSeekCurrent, true, 5 },
            { 3, 3, true, 5 }, // an unknown origin keeps the position
            { INT32_MIN, kFileSeekBegin, false, 5 },
            { INT32_MAX, kFileSeekEnd, false, 5 },
        };
        for (const SeekCase& c : seeks) {
            EXPECT_EQ(FileSeek(s.get(), c.offset, c.origin), c.ok) << c.offset << " from " << c.origin;
            // Tell subtracts base, so the loose file and the region share the expected positions.
            EXPECT_EQ(Tell(s.get()), c.position) << c.offset << " from " << c.origin;
        }
        // Left at 5 by the table, so three bytes from there are "567".
        EXPECT_EQ(ReadUpTo(s.get(), 3), B("567"));
    }
}

TEST_F(FileStreamTest, StreamRecordsWhatWasOpened)
{
    // Upper case and backslashes still find the entry; base is above 0 because before.txt lies
    // ahead of the region in the archive.
    Stream packed(FileOpen("SND\\REGION.TXT", true));
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->inPack, 1u);
    EXPECT_GT(packed->base, 0u);
    EXPECT_STREQ(packed->name.data(), "pack.bin");

    Stream loose(FileOpen("loose/region.txt", false));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->inPack, 0u);
    EXPECT_EQ(loose->base, 0u);
    // A loose stream keeps the normalised path, in upper case with backslashes.
    EXPECT_STREQ(loose->name.data(), "LOOSE\\REGION.TXT");
}

TEST_F(FileStreamTest, NullStreamsAreHarmless)
{
    uint8_t byte = 0;
    EXPECT_EQ(FileGetSize(nullptr), 0u);
    EXPECT_EQ(FileRead(nullptr, 1, &byte), 0u);
    EXPECT_FALSE(FileSeek(nullptr, 0, kFileSeekBegin));
    FileClose(nullptr);
    EXPECT_EQ(FileOpen("missing.txt", true), nullptr);
    EXPECT_EQ(FileOpen(nullptr, true), nullptr);
}

// Streams hand out what is stored: an LZSS entry comes out compressed.
TEST_F(FileStreamTest, StreamsDoNotExpandLzss)
{
    const Bytes text = B("abcabcabcabcabcabcabcabcabcabcabcabc");
    // The expected bytes are the encoder's output, since a stream hands out the entry as stored.
    // Slot 1 is used so that slot 0 keeps pack.bin.
    const Bytes block = LzssEncodeBlock(text);
    WritePack("z.bin", { { "z.dat", text, true } });
    FileSetPackFile(1, "", "z.bin");
    Stream s(FileOpen("z.dat", true));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ReadUpTo(s.get(), 1000), block);
}

TEST_F(FileStreamTest, CloseLeavesFileTimesAsTheyWere)
{
    // Whole-second times set before opening; only the seconds are compared afterwards.
    const timespec past[2] = { { 1000000000, 0 }, { 1000000100, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, "loose/region.txt", past, 0), 0);
    Stream s(FileOpen("loose/region.txt", true));
    ASSERT_NE(s, nullptr);
    ReadUpTo(s.get(), 100);
    // Resetting runs FileClose through UniqueFileStream, which puts the times back.
    s.reset();
    struct stat st { };
    ASSERT_EQ(stat("loose/region.txt", &st), 0);
    EXPECT_EQ(st.st_atim.tv_sec, past[0].tv_sec);
    EXPECT_EQ(st.st_mtim.tv_sec, past[1].tv_sec);
}

TEST_F(FileStreamTest, ReadOnlyFilesOpenForReading)
{
    // Both the archive and the loose file are made read-only, so each opens only for reading.
    ASSERT_EQ(chmod("pack.bin", 0444), 0);
    ASSERT_EQ(chmod("loose/region.txt", 0444), 0);
    for (const char* name : { "snd/region.txt", "loose/region.txt" }) {
        Stream s(FileOpen(name, true));
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(ReadUpTo(s.get(), 100), B("0123456789"));
        if (geteuid() != 0) { // permissions do not bind the superuser
            EXPECT_EQ(Stream(FileOpen(name, false)), nullptr) << name;
        }
    }
}

} // namespace
