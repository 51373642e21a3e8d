#include "platform/os/os.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os = plat::os;
namespace fs = std::filesystem;

TEST(TempDir, PrivateFolderMadeOnceAndRemovedWithItsContents)
{
    os::remove_private_temp_dir(); // safe when never made
    std::string dir = os::private_temp_dir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(os::private_temp_dir(), dir);
    struct stat st { };
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    fs::create_directories(dir + "/a/b");
    std::ofstream(dir + "/a/b/file.bin") << "data";
    os::remove_private_temp_dir();
    EXPECT_FALSE(fs::exists(dir));
    os::remove_private_temp_dir();

    // A later request makes a fresh folder.
    std::string again = os::private_temp_dir();
    ASSERT_FALSE(again.empty());
    EXPECT_TRUE(fs::is_directory(again));
    os::remove_private_temp_dir();
}

TEST(OsDirs, ExecutableAndCurrentFolder)
{
    std::string exe_dir = os::executable_dir();
    ASSERT_FALSE(exe_dir.empty());
    EXPECT_NE(exe_dir.back(), '/');
    EXPECT_TRUE(fs::exists(exe_dir + "/plat_os_tests"));

    std::string before = os::current_dir();
    std::string dir = os::private_temp_dir();
    ASSERT_TRUE(os::set_current_dir(dir));
    EXPECT_EQ(fs::canonical(os::current_dir()), fs::canonical(dir));
    EXPECT_FALSE(os::set_current_dir(dir + "/missing"));
    EXPECT_FALSE(os::set_current_dir(""));
    ASSERT_TRUE(os::set_current_dir(before));
    os::remove_private_temp_dir();
}

namespace {

// A scratch folder standing in for the system's temporary folder (TMPDIR) while it lives.
class ScratchTempBase {
public:
    ScratchTempBase()
    {
        os::remove_private_temp_dir();
        std::string pattern = (fs::temp_directory_path() / "temp-base-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            base_ = pattern;
        const char* previous = std::getenv("TMPDIR");
        had_ = previous != nullptr;
        previous_ = had_ ? previous : "";
        setenv("TMPDIR", base_.c_str(), 1);
    }
    ~ScratchTempBase()
    {
        os::remove_private_temp_dir();
        if (had_)
            setenv("TMPDIR", previous_.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code error;
        fs::remove_all(base_, error);
    }
    const fs::path& path() const { return base_; }

private:
    fs::path base_;
    std::string previous_;
    bool had_ = false;
};

void MakeOld(const fs::path& path)
{
    const timespec old[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW), 0) << path;
}

} // namespace

TEST(TempDir, FoldersOfRunsThatNeverReachedTheirExitAreRemovedAtTheNextStartAndNothingElse)
{
    ScratchTempBase scratch;
    ASSERT_FALSE(scratch.path().empty());
    const fs::path& base = scratch.path();
    // Kept outside the base; links from an abandoned folder point here.
    const fs::path victim = base / "victim";
    fs::create_directories(victim);
    std::ofstream(victim / "precious.txt") << "keep";

    // A killed run's folder: a half-made copy, a link out and a folder of its own.
    const fs::path abandoned = base / "tessaly-run-Ab3dEf";
    fs::create_directories(abandoned / "inner");
    std::ofstream(abandoned / "0000_title.mp3") << "partial";
    std::ofstream(abandoned / "inner" / "x") << "x";
    fs::create_symlink(victim, abandoned / "link-to-folder");
    fs::create_symlink(victim / "precious.txt", abandoned / "link-to-file");
    MakeOld(abandoned / "inner");
    MakeOld(abandoned);

    // Named as ours but a link to a folder: never followed.
    fs::create_directory_symlink(victim, base / "tessaly-run-Link00");
    MakeOld(base / "tessaly-run-Link00");
    // A run still going holds its folder.
    const fs::path held = base / "tessaly-run-Held00";
    fs::create_directories(held);
    MakeOld(held);
    const int holder = open(held.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    // Just made: its run may not have locked it yet.
    fs::create_directories(base / "tessaly-run-Young0");
    // Not named as ours.
    fs::create_directories(base / "tessaly-planted-Old000");
    MakeOld(base / "tessaly-planted-Old000");
    fs::create_directories(base / "tessaly-run-TooLong");
    MakeOld(base / "tessaly-run-TooLong");
    // This run's own folder, made in the same place.
    const std::string own = os::private_temp_dir();
    ASSERT_EQ(fs::path(own).parent_path(), base);
    std::ofstream(fs::path(own) / "0000_song.wav") << "mine";
    MakeOld(own);

    EXPECT_EQ(os::remove_abandoned_temp_dirs(), 1);

    EXPECT_FALSE(fs::exists(fs::symlink_status(abandoned)));
    EXPECT_TRUE(fs::exists(victim / "precious.txt"));
    EXPECT_TRUE(fs::is_symlink(base / "tessaly-run-Link00"));
    EXPECT_TRUE(fs::is_directory(held));
    EXPECT_TRUE(fs::is_directory(base / "tessaly-run-Young0"));
    EXPECT_TRUE(fs::is_directory(base / "tessaly-planted-Old000"));
    EXPECT_TRUE(fs::is_directory(base / "tessaly-run-TooLong"));
    EXPECT_TRUE(fs::exists(fs::path(own) / "0000_song.wav"));

    // Once the holder is gone, its folder goes at the next start too.
    close(holder);
    EXPECT_EQ(os::remove_abandoned_temp_dirs(), 1);
    EXPECT_FALSE(fs::exists(held));
}
