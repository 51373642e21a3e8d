/*
 * Checks how the enemy table reads CSV text through LoadText and Load. Every column reaches the
 * stats and both body boxes, the first row of a repeated id wins, malformed or short rows keep
 * what can be read, and numbers are clamped into their column ranges. Log output is checked two
 * ways: LogCapture checks the wording of the red lines, and a real log file on disk counts one
 * line per refused line. Each case builds its own EnemyData, so no table state carries from one
 * case to the next.
 */
#include "game/field/records/enemy_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/render2d/log_capture_test_support.h"
#include "platform/paths/paths.h"

namespace {

constexpr const char* kHeader = "id,hp,sp,str,vit,agi,int,dex,luk,exp,halfWidth,halfHeight,halfDepth,footOffset\n";

TEST(EnemyData, ReadsEveryColumnIntoBothBoxes)
{
    EnemyData table;
    // The CR of the first row is stripped before the row is read, and the second row uses a bare
    // LF.
    table.LoadText(
        std::string(kHeader) + "32,40,10,8,5,6,3,7,2,12,30,41,15,29\r\n1000,20,0,0,0,0,0,0,0,5,36,36,15,15\n");
    ASSERT_EQ(table.Size(), 2u);
    const StatBlock* stats = table.Find(32);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->hp, 40);
    EXPECT_EQ(stats->maxHp, 40);
    EXPECT_EQ(stats->sp, 10);
    EXPECT_EQ(stats->maxSp, 10);
    EXPECT_EQ(stats->str, 8);
    EXPECT_EQ(stats->vit, 5);
    EXPECT_EQ(stats->agi, 6);
    EXPECT_EQ(stats->int_, 3);
    EXPECT_EQ(stats->dex, 7);
    EXPECT_EQ(stats->luk, 2);
    EXPECT_EQ(stats->exp, 12);
    // The four box columns are copied into both boxes, so box 0 and box 1 must hold the same
    // values.
    for (int32_t which : { 0, 1 }) {
        const HitBox* box = table.FindHitBox(32, which);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->halfWidth, 30);
        EXPECT_EQ(box->halfHeight, 41);
        EXPECT_EQ(box->halfDepth, 15);
        EXPECT_EQ(box->footOffset, 29);
    }
    // Only boxes 0 and 1 exist, and an unknown id gives null from both lookups.
    EXPECT_EQ(table.FindHitBox(32, 2), nullptr);
    EXPECT_EQ(table.Find(33), nullptr);
    EXPECT_EQ(table.FindHitBox(33, 0), nullptr);
}

TEST(EnemyData, FirstRowOfAnIdWins)
{
    EnemyData table;
    // Both rows are stored, but FindRecord scans in file order, so id 40 answers with the earlier
    // row's hp of 1.
    table.LoadText(std::string(kHeader) + "40,1,0,0,0,0,0,0,0,0,0,0,0,0\n40,2,0,0,0,0,0,0,0,0,0,0,0,0\n");
    ASSERT_NE(table.Find(40), nullptr);
    EXPECT_EQ(table.Find(40)->hp, 1);
}

struct BadText {
    const char* name;
    std::string text;
    size_t rows;
};

TEST(EnemyData, MalformedTextKeepsWhatIsReadable)
{
    // The 2000-byte line is past the 1023-byte limit and is dropped whole. The "id,hp" text with
    // no line break is the header itself, and the junk row still yields one record.
    const BadText cases[] = {
        { "empty", "", 0 },
        { "header only", kHeader, 0 },
        { "header without line break", "id,hp", 0 },
        { "blank lines", std::string(kHeader) + "\n\r\n\n", 0 },
        { "line of 2000 bytes", std::string(kHeader) + std::string(2000, '7') + "\n", 0 },
        { "junk", std::string(kHeader) + "\x01\xff,,zz,\n", 1 },
    };
    for (const BadText& c : cases) {
        EnemyData table;
        table.LoadText(c.text);
        EXPECT_EQ(table.Size(), c.rows) << c.name;
    }
}

TEST(EnemyData, ShortRowKeepsDefaults)
{
    EnemyData table;
    // Only id, hp and sp are given. The hp also sets maxHp, Str keeps the StatBlock default, and
    // box 1 keeps the HitBox defaults (halfWidth 0, footOffset 30).
    table.LoadText(std::string(kHeader) + "50,77,5\n");
    const StatBlock* stats = table.Find(50);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->hp, 77);
    EXPECT_EQ(stats->maxHp, 77);
    EXPECT_EQ(stats->sp, 5);
    EXPECT_EQ(stats->str, StatBlock().str);
    const HitBox* box = table.FindHitBox(50, 1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->halfWidth, 0);
    EXPECT_EQ(box->footOffset, 30);
}

TEST(EnemyData, MissingFileLeavesAnEmptyTable)
{
    EnemyData table;
    // A row is loaded first, so this shows that a failed Load clears a table that already holds
    // rows.
    table.LoadText(std::string(kHeader) + "32,1,1,1,1,1,1,1,1,1,1,1,1,1\n");
    EXPECT_FALSE(table.Load("/nonexistent/EnemyData.csv"));
    EXPECT_EQ(table.Size(), 0u);
}

// A number past what the game's formulas hold is brought to the nearest end of its column's range
// and said in a red line naming the file, the line and the column; a field that is no number keeps
// its default, and a row whose id cannot be read as a type is dropped.
TEST(EnemyData, NumbersOutOfRangeAreBroughtIntoItAndSaid)
{
    struct Case {
        const char* name;
        std::string row;
        const char* said; // a text the red line holds
        bool kept;
        int32_t hp, str, dex, halfWidth, footOffset;
    };
    // In the nan case the expected hp of 30 is the StatBlock default. For the 1e12 id, clamping
    // gives INT32_MAX, which differs from the number read. An id that clamping changes drops the
    // whole row, so that case's field values go unused.
    const Case cases[] = {
        { "hp past the i32 range", "40,3000000000,1,1,1,1,1,1,1,1,10,10,10,10", "hp: 3e+09 is outside 0..999999", true,
            999999, 1, 1, 10, 10 },
        { "negative hp", "40,-5,1,1,1,1,1,1,1,1,10,10,10,10", "hp: -5 is outside", true, 0, 1, 1, 10, 10 },
        { "hp not a number", "40,nan,1,1,1,1,1,1,1,1,10,10,10,10", "hp: nan is not a number", true, 30, 1, 1, 10, 10 },
        { "str whose tenth squared passes 32 bits", "40,7,1,463410,1,1,1,1,1,1,10,10,10,10",
            "str: 463410 is outside 0..9999", true, 7, 9999, 1, 10, 10 },
        { "dex at the i32 end", "40,7,1,1,1,1,1,2147483647,1,1,10,10,10,10", "dex: 2.14748e+09 is outside 0..9999",
            true, 7, 1, 9999, 10, 10 },
        { "box wider than any field", "40,7,1,1,1,1,1,1,1,1,2000000000,10,10,10", "halfWidth", true, 7, 1, 1, 4096,
            10 },
        { "foot offset far below", "40,7,1,1,1,1,1,1,1,1,10,10,10,-2147483648", "footOffset", true, 7, 1, 1, 10,
            -4096 },
        { "id past the i32 range", "1e12,7,1,1,1,1,1,1,1,1,10,10,10,10", "id", false, 0, 0, 0, 0, 0 },
        { "largest values", "40,999999,1,9999,1,1,1,9999,1,2147483647,4096,4096,4096,-4096", "", true, 999999, 9999,
            9999, 4096, -4096 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EnemyData table;
        table.LoadText(std::string(kHeader) + c.row + "\n", "Data/Enemies.csv");
        const std::string said = log.Take();
        // An empty expectation means every value sat exactly at a range end, so nothing at all may
        // be logged.
        if (*c.said == '\0') {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find("[red]EnemyData: line 2 of Data/Enemies.csv"), std::string::npos) << said;
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
        ASSERT_EQ(table.Find(40) != nullptr, c.kept);
        if (!c.kept)
            continue;
        EXPECT_EQ(table.Find(40)->hp, c.hp);
        EXPECT_EQ(table.Find(40)->maxHp, c.hp);
        EXPECT_EQ(table.Find(40)->str, c.str);
        EXPECT_EQ(table.Find(40)->dex, c.dex);
        EXPECT_EQ(table.FindHitBox(40, 1)->halfWidth, c.halfWidth);
        EXPECT_EQ(table.FindHitBox(40, 1)->footOffset, c.footOffset);
    }
}

// Files on disk as the game reads them at start; each bad line is named once in the log.
TEST(EnemyData, LoadFixturesLogEveryLineTheyCannotTakeWhole)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "enemy_data_XXXXXX").string();
    // mkdtemp rewrites the X's in place, which is why it is given the data of a mutable string.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    plat::paths::forget_cache();
    struct Fixture {
        const char* name;
        std::string text;
        size_t rows;
        int logged; // red lines naming the table
    };
    // The logged counts follow LoadText. An empty or header-only file gives the one no-rows line,
    // and a short row gives its field-count line. The long line is named once, while the rows on
    // both sides of it are still read.
    const Fixture fixtures[] = {
        { "empty", "", 0, 1 },
        { "header only", kHeader, 0, 1 },
        { "two rows, CR LF",
            std::string(kHeader) + "32,40,10,8,5,6,3,7,2,12,30,41,15,29\r\n33,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n", 2, 0 },
        { "short row", std::string(kHeader) + "50,77,5\n", 1, 1 },
        { "2000-byte line between rows",
            std::string(kHeader) + "32,1,1,1,1,1,1,1,1,1,1,1,1,1\n" + std::string(2000, '7')
                + "\n33,1,1,1,1,1,1,1,1,1,1,1,1,1\n",
            2, 1 },
        { "junk", std::string(kHeader) + "\x01\xff,,zz,\n", 1, 1 },
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        const fs::path csv = folder / "EnemyData.csv";
        // Binary mode writes the CR LF endings exactly as given.
        std::ofstream(csv, std::ios::binary) << f.text;
        const fs::path log = folder / "log.html";
        LogSetFile((folder / "log").string().c_str(), "html");
        LogOpen("test");
        EnemyData table;
        // Load returns true for every fixture, even the empty file, because it returns false only
        // when the file cannot be read.
        EXPECT_TRUE(table.Load(csv.string().c_str()));
        // The log is closed and its file setting cleared before log.html is read back, so later
        // tests do not write into this folder.
        LogClose();
        LogSetFile(nullptr, nullptr);
        EXPECT_EQ(table.Size(), f.rows);
        std::ifstream in(log, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int logged = 0;
        for (size_t at = written.find("EnemyData:"); at != std::string::npos; at = written.find("EnemyData:", at + 1))
            ++logged;
        EXPECT_EQ(logged, f.logged);
    }
    fs::remove_all(folder);
}

} // namespace
