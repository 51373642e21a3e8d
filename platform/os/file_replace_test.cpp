#include "platform/os/file_replace.h"

#include <gtest/gtest.h>

#include <cerrno>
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
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string At(const char* name) const { return (folder_ / name).string(); }

    static Bytes Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& path, const Bytes& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path folder_;
};

TEST_F(FileReplaceTest, WritesANewFileAndReplacesAnOldOneWhole)
{
    const std::string path = At("data.bin");
    const Bytes first = { 1, 2, 3, 4, 5, 6 };
    ASSERT_TRUE(plat::os::replace_file_whole(path, first));
    EXPECT_EQ(Read(path), first);

    // A shorter file leaves nothing of the longer one behind, and no temporary file stays.
    const Bytes second = { 9, 8 };
    ASSERT_TRUE(plat::os::replace_file_whole(path, second));
    EXPECT_EQ(Read(path), second);
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    ASSERT_TRUE(plat::os::replace_file_whole(path, {}));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);

    // A name without a folder lands in the current one.
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    const bool bare = static_cast<bool>(plat::os::replace_file_whole("bare.bin", first));
    fs::current_path(previous);
    EXPECT_TRUE(bare);
    EXPECT_EQ(Read(At("bare.bin")), first);
}

// Whatever sits at the temporary name, the bytes go to a file made by the replace itself: a link
// there must not carry them into the file it points at, and a stale file is not appended to or
// left behind.
TEST_F(FileReplaceTest, NeverWritesThroughWhatSitsAtTheTemporaryName)
{
    const std::string path = At("Char00.sav");
    const Bytes old = { 1, 1, 1 };
    const Bytes fresh = { 2, 2, 2, 2 };
    const Bytes victimBytes = { 'k', 'e', 'e', 'p' };
    const std::string victim = At("victim.txt");

    struct Case {
        const char* name;
        void (*make)(const std::string& temporary, const std::string& victim);
    };
    const Case cases[] = {
        { "link to a file", [](const std::string& t, const std::string& v) { fs::create_symlink(v, t); } },
        { "link to nothing", [](const std::string& t, const std::string& v) { fs::create_symlink(v + ".absent", t); } },
        { "stale longer file", [](const std::string& t, const std::string&) { Write(t, Bytes(100, 0xEE)); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(path, old);
        Write(victim, victimBytes);
        c.make(path + ".tmp", victim);

        ASSERT_TRUE(plat::os::replace_file_whole(path, fresh));
        EXPECT_EQ(Read(path), fresh);
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_EQ(Read(victim), victimBytes);
        EXPECT_FALSE(fs::exists(victim + ".absent"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
    }
}

// Each failure says why and leaves what was there: the cases hold for a process that may write
// anywhere (tests may run as root), so none relies on permissions.
TEST_F(FileReplaceTest, FailsWithItsReasonWithoutTouchingWhatWasThere)
{
    const Bytes bytes = { 7, 7, 7 };

    // No folder to put the temporary file in.
    const std::string missing = At("no-such-folder/data.bin");
    EXPECT_EQ(plat::os::replace_file_whole(missing, bytes).error, ENOENT);
    EXPECT_FALSE(fs::exists(missing));

    // A plain file where the folder should be.
    Write(At("Save"), bytes);
    EXPECT_EQ(plat::os::replace_file_whole(At("Save/data.bin"), bytes).error, ENOTDIR);
    EXPECT_EQ(Read(At("Save")), bytes);

    // The rename fails when a non-empty folder sits at the path: it stays, the temporary file goes.
    const std::string taken = At("taken");
    ASSERT_TRUE(fs::create_directory(taken));
    ASSERT_TRUE(plat::os::replace_file_whole(taken + "/inside", bytes));
    EXPECT_NE(plat::os::replace_file_whole(taken, bytes).error, 0);
    EXPECT_TRUE(fs::is_directory(taken));
    EXPECT_EQ(Read(taken + "/inside"), bytes);
    EXPECT_FALSE(fs::exists(taken + ".tmp"));

    // A folder at the temporary name cannot be cleared away: the old file stays whole.
    const std::string path = At("kept.bin");
    Write(path, bytes);
    ASSERT_TRUE(fs::create_directory(path + ".tmp"));
    EXPECT_EQ(plat::os::replace_file_whole(path, Bytes { 1 }).error, EEXIST);
    EXPECT_EQ(Read(path), bytes);
    EXPECT_TRUE(fs::is_directory(path + ".tmp"));
}

} // namespace
