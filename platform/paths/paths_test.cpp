#include "platform/os/os.h"
#include "platform/paths/paths.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using plat::paths::forget_cache;
using plat::paths::resolve;

namespace {

const std::string kHyo = "\x95\x5C"; // 表: its trail byte is a backslash
const std::string kSmallYa = "\x83\x61"; // a katakana whose trail byte is an ASCII 'a'
const std::string kKatakanaA = "\x83\x41"; // ... and one whose trail byte is an 'A'

void touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Sets a folder's modification time well into the past, as for a folder nobody has touched lately.
void age(const fs::path& dir)
{
    timespec times[2] = { { 1'000'000'000, 0 }, { 1'000'000'000, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
}

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_cwd_ = plat::os::current_dir();
        root_ = fs::path(plat::os::private_temp_dir()) / "tree";
        fs::remove_all(root_);
        touch(root_ / "Resource/BMP/Title.png");
        touch(root_ / "Resource/Data/EnemyData.csv");
        fs::create_directories(root_ / "Save");
        touch(root_ / kHyo / "a.txt");
        touch(root_ / (kSmallYa + ".txt"));
        fs::create_directories(root_ / "Dup/Save");
        fs::create_directories(root_ / "Dup/SAVE");
        ASSERT_TRUE(plat::os::set_current_dir(root_.string()));
        forget_cache();
    }
    void TearDown() override
    {
        plat::os::set_current_dir(saved_cwd_);
        plat::os::remove_private_temp_dir();
    }

    std::string saved_cwd_;
    fs::path root_;
};

} // namespace

TEST_F(PathsTest, WindowsNamesFindTheRealFiles)
{
    struct Case {
        std::string name, expected;
    };
    const Case cases[] = {
        { "Resource/BMP/Title.png", "Resource/BMP/Title.png" },
        { "resource\\bmp\\TITLE.PNG", "Resource/BMP/Title.png" },
        { "RESOURCE\\\\BMP//Title.png", "Resource/BMP/Title.png" },
        { ".\\Resource\\.\\Data\\enemydata.CSV", "Resource/Data/EnemyData.csv" },
        { "resource\\BMP\\", "Resource/BMP" },
        // One folder, however it is spelled; a missing file keeps its own spelling.
        { "SAVE\\", "Save" },
        { "Save/", "Save" },
        { "save\\Char01.sav", "Save/Char01.sav" },
        // A missing folder ends matching: the rest is kept as written.
        { "resource\\NewDir\\bmp\\File.TXT", "Resource/NewDir/bmp/File.TXT" },
        { "Resource\\..\\save", "Resource/../Save" },
        // Shift-JIS: 0x5C after a lead byte is a trail byte, and trail bytes never fold case.
        { kHyo + "\\a.txt", kHyo + "/a.txt" },
        { kHyo + "\\A.TXT", kHyo + "/a.txt" },
        { kSmallYa + ".TXT", kSmallYa + ".txt" },
        { kKatakanaA + ".txt", kKatakanaA + ".txt" },
        { "save\\x\x95", "Save/x\x95" }, // a lead byte at the end counts as one byte
        // Exact spelling wins over a case-insensitive one; otherwise the pick is stable.
        { "Dup/Save", "Dup/Save" },
        { "Dup/SAVE", "Dup/SAVE" },
        { "dup/save", "Dup/SAVE" },
        { "", "" },
        { ".\\", "." },
        { "//", "/" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolve(c.name), c.expected) << "name: " << c.name;
}

TEST_F(PathsTest, AbsoluteNamesStayAbsolute)
{
    std::string root = root_.string();
    EXPECT_EQ(resolve(root + "/resource\\bmp\\title.png"), root + "/Resource/BMP/Title.png");
    EXPECT_EQ(resolve(root + "//SAVE//new.sav"), root + "/Save/new.sav");
}

TEST_F(PathsTest, FolderCreatedAfterAMissIsFound)
{
    age(root_);
    EXPECT_EQ(resolve("FRESH\\"), "FRESH");
    // The game makes the folder with the name it was given; later spellings find it even though
    // the listing of the parent was read (and kept) before it existed.
    fs::create_directory(root_ / "FRESH");
    EXPECT_EQ(resolve("Fresh/slot1.sav"), "FRESH/slot1.sav");
    touch(root_ / "FRESH/slot1.sav");
    age(root_ / "FRESH");
    EXPECT_EQ(resolve("fresh\\SLOT1.SAV"), "FRESH/slot1.sav");
}

TEST_F(PathsTest, ForgetCacheRereadsListings)
{
    age(root_);
    EXPECT_EQ(resolve("later.txt"), "later.txt");
    // A change that leaves the folder's time stamp as it was is only seen after forget_cache().
    touch(root_ / "Later.txt");
    age(root_);
    forget_cache();
    EXPECT_EQ(resolve("LATER.TXT"), "Later.txt");
}
