/*
 * Tests the option record's file handling: values in field order as little-endian i32, clamping of
 * out-of-range values, short and long files, and refusal of anything that is not a regular file.
 * Each test gets its own folder from mkdtemp, removed in TearDown. Bytes builds expected byte
 * images from plain integers, so each case reads as field values.
 */
#include "game/framework/option_file.h"

#include "engine/core/planted_fifo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Each value becomes four bytes, low byte first, matching the file layout; Bytes({ 1 }) gives 01
// 00 00 00.
std::vector<unsigned char> Bytes(std::initializer_list<int32_t> values)
{
    std::vector<unsigned char> bytes;
    for (int32_t v : values)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * b)));
    return bytes;
}

class OptionFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder of its own: the tests run in parallel processes.
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaly_option_file-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX in place, so pattern holds the real folder name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(OptionFileTest, RoundTripKeepsEveryFieldAtItsOffset)
{
    const OptinoData data { 40, 90, 77, 1, 0, 1, 0, 1 };
    const auto bytes = SerializeOptionFile(data);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()), Bytes({ 40, 90, 77, 1, 0, 1, 0, 1 }));

    const std::string path = (folder_ / "OptinoData.bin").string();
    ASSERT_TRUE(WriteOptionFileAt(data, path));
    EXPECT_EQ(std::filesystem::file_size(path), kOptionFileSize);
    // The test expects no leftover temporary beside the written file.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    OptinoData read;
    ASSERT_TRUE(ReadOptionFileAt(read, path));
    EXPECT_EQ(SerializeOptionFile(read), bytes);
}

TEST_F(OptionFileTest, OutOfRangeValuesAreClampedAndShortFilesKeepTheRest)
{
    struct Case {
        std::vector<unsigned char> bytes;
        OptinoData expected;
        bool clean;
    };
    // In the first case 150 clamps to 100, -5 to 0, switches 2 and 7 to 1 and -1 to 0, while the
    // third value 123456 is kept because it has no maximum; any clamp makes the parse false.
    const Case cases[] = {
        { Bytes({ 150, -5, 123456, 2, -1, 7, 1, 0 }), { 100, 0, 123456, 1, 0, 1, 1, 0 }, false },
        { Bytes({ 0, 100, 100, 0, 1, 0, 1, 1 }), { 0, 100, 100, 0, 1, 0, 1, 1 }, true },
        // Three whole values and half of the fourth: the rest keeps its defaults.
        { [] {
             auto b = Bytes({ 10, 20, 30, 1 });
             // 14 bytes hold three whole values (12 bytes) and two stray ones, so only the first
             // three fields change and autoFire keeps its default 0.
             b.resize(14);
             return b;
         }(),
            { 10, 20, 30, 0, 0, 0, 0, 0 }, false },
        { {}, {}, false },
    };
    for (const Case& c : cases) {
        OptinoData data;
        // Comparing serialized bytes checks all eight fields at once, since OptinoData defines no
        // equality operator.
        EXPECT_EQ(ParseOptionFile(c.bytes, data), c.clean) << c.bytes.size();
        EXPECT_EQ(SerializeOptionFile(data), SerializeOptionFile(c.expected)) << c.bytes.size();
    }

    // A longer file is read for its first 32 bytes.
    const std::string path = (folder_ / "long.bin").string();
    // Ten values: the first eight form the record, and the two 99s after it are never read.
    auto bytes = Bytes({ 50, 60, 100, 0, 0, 0, 0, 1, 99, 99 });
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    OptinoData data;
    EXPECT_TRUE(ReadOptionFileAt(data, path));
    EXPECT_EQ(data.musicVolume, 50);
    EXPECT_EQ(data.slowPlay, 1);
}

// The record is the first 32 bytes of a file of any length; only something that is not a file at all
// is refused, without waiting on it, and leaves the record as it was.
TEST_F(OptionFileTest, AFileOfAnyLengthIsReadForItsRecordAndAnythingElseIsRefused)
{
    const auto record = Bytes({ 30, 40, 100, 1, 0, 0, 0, 0 });
    // Writes the 32-byte record and then resizes the file, so each path is a regular file longer
    // than the record, with a zero tail.
    const auto plant = [&](const std::string& name, uintmax_t size) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(record.data()), record.size());
        std::filesystem::resize_file(path, size);
        return path;
    };
    std::filesystem::create_directories(folder_ / "folder.bin");
    std::filesystem::create_symlink("/dev/zero", folder_ / "zero.bin");
    filetest::PlantedFifo fifo((folder_ / "pipe.bin").string());
    ASSERT_TRUE(fifo.Made());

    const struct {
        std::string path;
        bool read;
    } cases[] = {
        { plant("one_past_a_page.bin", 4097), true },
        { plant("sparse_gigabytes.bin", 3ULL << 30), true },
        { (folder_ / "folder.bin").string(), false },
        { (folder_ / "zero.bin").string(), false },
        { (folder_ / "pipe.bin").string(), false },
    };
    for (const auto& c : cases) {
        // Starting values differ from the record's, so each checked field shows whether the read
        // touched it.
        OptinoData data { 10, 20, 100, 0, 0, 0, 0, 0 };
        EXPECT_EQ(ReadOptionFileAt(data, c.path), c.read) << c.path;
        EXPECT_EQ(data.musicVolume, c.read ? 30 : 10) << c.path;
        EXPECT_EQ(data.seVolume, c.read ? 40 : 20) << c.path;
        EXPECT_EQ(data.autoFire, c.read ? 1 : 0) << c.path;
    }
    EXPECT_FALSE(fifo.Finish()) << "the reader waited on a FIFO";
}

TEST_F(OptionFileTest, MissingFileOrFolderFailsAndLeavesTheRecord)
{
    OptinoData data { 10, 20, 100, 1, 1, 1, 1, 1 };
    EXPECT_FALSE(ReadOptionFileAt(data, (folder_ / "none.bin").string()));
    EXPECT_EQ(data.musicVolume, 10);
    // Writing into a folder that does not exist fails rather than creating it.
    EXPECT_FALSE(WriteOptionFileAt(data, (folder_ / "no_folder" / "OptinoData.bin").string()));
}

} // namespace
