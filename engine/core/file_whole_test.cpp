/*
 * Table-driven tests of FileReadWhole and FileReadHead on regular files, an empty file, missing
 * names, a folder, a symlink to /dev/zero and a FIFO. Each case starts with out holding leftover
 * text, so the expected bytes also check that every failure clears out. Comparing the red-line
 * count before and after each call checks which refusals are logged: missing names are not logged,
 * and refusals are.
 */
#include "engine/core/file_test_support.h"
#include "engine/core/planted_fifo.h"

#include <filesystem>

namespace {

using filetest::B;
using filetest::FileSystemTest;

// A fixture of its own for these tests; it adds nothing to FileSystemTest.
class FileWhole : public FileSystemTest { };

TEST_F(FileWhole, ReadsRegularFilesUpToTheLimitAndRefusesAnythingElseAtOnce)
{
    Write("data/four.bin", B("abcd"));
    Write("data/empty.bin", B(""));
    std::filesystem::create_directories("data/folder");
    std::filesystem::create_symlink("/dev/zero", "data/zero.bin");
    filetest::PlantedFifo fifo("data/pipe.bin");
    ASSERT_TRUE(fifo.Made());

    // The first case mixes capitals and a backslash, so the name is matched to the file on disk
    // regardless. A limit exactly equal to the length reads, one byte less is refused, and a path
    // through a file counts as missing.
    const struct {
        const char* name;
        size_t limit;
        FileWholeEnd end;
        const char* bytes;
        int redLines;
    } cases[] = {
        { "DATA\\Four.bin", 4, FileWholeEnd::Read, "abcd", 0 },
        { "data/four.bin", 100, FileWholeEnd::Read, "abcd", 0 },
        { "data/empty.bin", 0, FileWholeEnd::Read, "", 0 },
        { "data/four.bin", 3, FileWholeEnd::Refused, "", 1 },
        { "data/none.bin", 4, FileWholeEnd::Missing, "", 0 },
        { "none/four.bin", 4, FileWholeEnd::Missing, "", 0 },
        { "data/four.bin/x", 4, FileWholeEnd::Missing, "", 0 },
        { "data/folder", 4, FileWholeEnd::Refused, "", 1 },
        { "data/zero.bin", 1 << 20, FileWholeEnd::Refused, "", 1 },
        { "data/pipe.bin", 4, FileWholeEnd::Refused, "", 1 },
    };
    // out is preloaded with text so each case also shows that out is cleared or replaced.
    for (const auto& c : cases) {
        std::string out = "left over";
        const int before = RedLines();
        EXPECT_EQ(FileReadWhole(c.name, c.limit, out).end, c.end) << c.name;
        EXPECT_EQ(out, c.bytes) << c.name;
        // The log keeps every earlier case, so only the difference in counts belongs to this call.
        EXPECT_EQ(RedLines() - before, c.redLines) << c.name;
    }
    EXPECT_FALSE(fifo.Finish());
    // The pipe's refusal says it is not a regular file, and the too-long refusal names the limit
    // of 3.
    EXPECT_NE(LogText().find("data/pipe.bin: not a regular file"), std::string::npos);
    EXPECT_NE(LogText().find("data/four.bin: longer than 3 bytes"), std::string::npos);
}

// Records read by their first bytes take a file of any length for those bytes alone, and still
// refuse what is not a regular file.
TEST_F(FileWhole, HeadReadsTheFirstBytesOfAFileOfAnyLengthAndRefusesTheRest)
{
    Write("data/four.bin", B("abcd"));
    Write("data/long.bin", B("head" + std::string(4996, 'x')));
    // Sparse: reading it whole would take seconds and gigabytes.
    Write("data/huge.bin", B(""));
    // 3 shifted left by 30 is 3 GiB of sparse zeros; FileReadHead opens it with no limit and reads
    // six zero bytes.
    std::filesystem::resize_file("data/huge.bin", 3ULL << 30);
    std::filesystem::create_directories("data/folder");
    std::filesystem::create_symlink("/dev/zero", "data/zero.bin");
    filetest::PlantedFifo fifo("data/pipe.bin");
    ASSERT_TRUE(fifo.Made());

    // Every case asks for 6 bytes. The long file gives "headxx", the four-byte file gives all it
    // has, and a file that is not regular is still refused with a red line.
    const struct {
        const char* name;
        FileWholeEnd end;
        std::string bytes;
        int redLines;
    } cases[] = {
        { "DATA\\Long.bin", FileWholeEnd::Read, "headxx", 0 },
        { "data/four.bin", FileWholeEnd::Read, "abcd", 0 },
        { "data/huge.bin", FileWholeEnd::Read, std::string(6, '\0'), 0 },
        { "data/none.bin", FileWholeEnd::Missing, "", 0 },
        { "data/folder", FileWholeEnd::Refused, "", 1 },
        { "data/zero.bin", FileWholeEnd::Refused, "", 1 },
        { "data/pipe.bin", FileWholeEnd::Refused, "", 1 },
    };
    for (const auto& c : cases) {
        std::string out = "left over";
        const int before = RedLines();
        EXPECT_EQ(FileReadHead(c.name, 6, out).end, c.end) << c.name;
        EXPECT_EQ(out, c.bytes) << c.name;
        EXPECT_EQ(RedLines() - before, c.redLines) << c.name;
    }
    EXPECT_FALSE(fifo.Finish());
}

} // namespace
