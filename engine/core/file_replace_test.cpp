/*
 * Tests that ReplaceFileWhole writes new files, replaces longer ones with shorter or empty
 * contents, leaves no temporary file, and on failure keeps whatever sat at the path. Each test
 * works in its own fresh temporary folder, removed afterwards.
 */
#include "engine/core/file_replace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

class FileReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "file_replace-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so pattern then holds the created folder's name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(folder_, ignored);
    }

    std::string At(const char* name) const { return (folder_ / name).string(); }

    static Bytes Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path folder_;
};

TEST_F(FileReplaceTest, WritesANewFileAndReplacesAnOldOneWhole)
{
    const std::string path = At("data.bin");
    const Bytes first = { 1, 2, 3, 4, 5, 6 };
    ASSERT_TRUE(ReplaceFileWhole(path, first));
    EXPECT_EQ(Read(path), first);

    // A shorter file leaves nothing of the longer one behind, and no temporary file stays.
    const Bytes second = { 9, 8 };
    ASSERT_TRUE(ReplaceFileWhole(path, second));
    EXPECT_EQ(Read(path), second);
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // An empty span still produces the file, holding zero bytes.
    ASSERT_TRUE(ReplaceFileWhole(path, {}));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(FileReplaceTest, FailsWithoutTouchingWhatWasThere)
{
    const Bytes bytes = { 7, 7, 7 };

    // No folder to put the temporary file in.
    const std::string missing = At("no-such-folder/data.bin");
    EXPECT_FALSE(ReplaceFileWhole(missing, bytes));
    EXPECT_FALSE(fs::exists(missing));

    // The rename fails when a non-empty folder sits at the path: it stays, the temporary file goes.
    const std::string taken = At("taken");
    ASSERT_TRUE(fs::create_directory(taken));
    // Putting a file inside makes the folder non-empty, which is what makes the rename over it
    // fail.
    ASSERT_TRUE(ReplaceFileWhole(taken + "/inside", bytes));
    EXPECT_FALSE(ReplaceFileWhole(taken, bytes));
    EXPECT_TRUE(fs::is_directory(taken));
    EXPECT_EQ(Read(taken + "/inside"), bytes);
    EXPECT_FALSE(fs::exists(taken + ".tmp"));
}

} // namespace
