#include "platform/os/os.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
