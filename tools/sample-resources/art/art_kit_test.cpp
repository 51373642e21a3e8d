/*
 * Tests the drawn art. A suite fixture writes a manifest of every job's two player sheets, the
 * shadow, the townsfolk and the faces, runs the generator once, and decodes each written PNG into
 * a Picture, so tests can check pixels: two runs match byte for byte, only cells some row shows
 * hold art, feet stand on the ground line, the merchant's art stays clear of each cell's rim, and
 * portraits differ. Standalone tests check the cell role table, the figure solver and Mix, and the
 * drawer registry with its error for an unknown drawer.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/os/os.h"
#include "tools/sample-resources/art/art_figure.h"
#include "tools/sample-resources/art/art_player_rows.h"
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/sordman_look.h"
#include "tools/sample-resources/generator.h"
#include "tools/sample-resources/test_file_bytes.h"

namespace {

namespace fs = std::filesystem;
using samples_test::Be32;
using samples_test::ReadFileBytes;

// An opaque picture as 0xRRGGBB, top row first.
struct Picture {
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> px;
    // No bounds check: x must be below w and y below h.
    uint32_t at(uint32_t x, uint32_t y) const { return px[size_t(y) * w + x]; }
};

// Our own RGB PNGs: IHDR, IDAT chunks, every row with filter 0.
Picture DecodeRgbPng(const std::vector<uint8_t>& b)
{
    Picture pic;
    std::vector<uint8_t> idat;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so each takes 12 + len
    // bytes; the walk starts after the 8-byte signature and leaves CRCs unchecked.
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint32_t len = Be32(b, at);
        const std::string type(b.begin() + long(at) + 4, b.begin() + long(at) + 8);
        if (type == "IHDR") {
            // Width and height open the IHDR data; byte 17 is the colour type, where 2 means RGB
            // with no alpha.
            pic.w = Be32(b, at + 8);
            pic.h = Be32(b, at + 12);
            EXPECT_EQ(b.at(at + 17), 2) << "an opaque keyed sheet is RGB";
        } else if (type == "IDAT") {
            // The IDAT data are joined before inflating, since one zlib stream may span several
            // chunks.
            idat.insert(idat.end(), b.begin() + long(at) + 8, b.begin() + long(at + 8 + len));
        }
        at += 12 + len;
    }
    // Each row is 3 bytes per pixel after one filter byte, which the +1 below skips; this holds
    // only for 8-bit samples and filter 0 on every row.
    std::vector<uint8_t> raw(size_t(pic.w * 3 + 1) * pic.h);
    uLongf size = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &size, idat.data(), uLong(idat.size())), Z_OK);
    pic.px.resize(size_t(pic.w) * pic.h);
    for (uint32_t y = 0; y < pic.h; ++y)
        for (uint32_t x = 0; x < pic.w; ++x) {
            const size_t i = size_t(y) * (pic.w * 3 + 1) + 1 + x * 3;
            // Packed as 0xRRGGBB so pixels compare directly with kKey.
            pic.px[size_t(y) * pic.w + x] = uint32_t(raw[i]) << 16 | raw[i + 1] << 8 | raw[i + 2];
        }
    return pic;
}

// Pixels equal to this count as empty background in every check below.
constexpr uint32_t kKey = 0xFF00FF;

// The jobs in the animation table's order.
constexpr std::array<const char*, 7> kJobs
    = { "sordman", "acolyte", "thief", "archer", "merchant", "magician", "novice" };

// Two sheets per job of 6 by 11 cells of 180 pixels, plus the shadow, six townsfolk and 4 by 7
// faces of 40.
std::string DrawnSet()
{
    std::string set;
    for (const char* job : kJobs)
        for (int sheet = 0; sheet < 2; ++sheet)
            set += std::string("resource\\BMP\\charctor\\") + job + "_" + std::to_string(sheet)
                + ".bmp picture cells=6x11 cell=180x180 art=player job=" + job + " sheet=" + std::to_string(sheet)
                + " loose\n";
    set += "resource\\BMP\\charctor\\kage.png picture size=180x180 art=player-shadow loose\n";
    set += "resource\\BMP\\charctor\\npc.png picture cells=6x1 cell=180x180 art=townsfolk loose\n";
    set += "resource\\BMP\\face.bmp picture cells=4x7 cell=40x40 art=faces loose\n";
    return set;
}

class DrawnSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the whole suite and clears any earlier output first.
        root_ = fs::path(plat::os::private_temp_dir()) / "DrawnSetTest";
        fs::remove_all(root_);
        fs::create_directories(root_);
        std::ofstream(root_ / "manifest.txt") << DrawnSet();
        std::string error;
        // ASSERT_TRUE returns from this function at once, so a failed run leaves every Picture
        // undecoded.
        ASSERT_TRUE(Run("a", error)) << error;
        for (size_t job = 0; job < kJobs.size(); ++job)
            for (int sheet = 0; sheet < 2; ++sheet)
                sheets_[job][size_t(sheet)] = DecodeRgbPng(ReadFileBytes(Sheet("a", kJobs[job], sheet)));
        npc_ = DecodeRgbPng(ReadFileBytes(root_ / "a" / "resource" / "BMP" / "charctor" / "npc.png"));
        faces_ = DecodeRgbPng(ReadFileBytes(root_ / "a" / "resource" / "BMP" / "face.png"));
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    static bool Run(const char* out, std::string& error)
    {
        samples::GenerateOptions options;
        options.manifest = (root_ / "manifest.txt").string();
        options.out_dir = (root_ / out).string();
        // The review pictures land here; the first test counts them.
        options.contact_dir = (root_ / (std::string(out) + "-contact")).string();
        return samples::Generate(options, error);
    }

    static fs::path Sheet(const char* out, const std::string& job, int sheet)
    {
        return root_ / out / "resource" / "BMP" / "charctor" / (job + "_" + std::to_string(sheet) + ".png");
    }
    // The sheet pixels of a job's player cell (0-131).
    static uint32_t CellPixel(size_t job, int cell, uint32_t x, uint32_t y)
    {
        // A cell number picks its sheet, and within the sheet cells run six across: index 20 sits
        // at column 2, row 3, so its corner is (360, 540).
        const Picture& pic = sheets_[job][size_t(cell / art::kPlayerSheetCells)];
        const int i = cell % art::kPlayerSheetCells;
        return pic.at(uint32_t(i % 6) * 180 + x, uint32_t(i / 6) * 180 + y);
    }
    // The lowest row of a cell's art, -1 for an empty cell.
    static int LowestArt(const Picture& pic, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h)
    {
        // y only increases, so the last row with a non-key pixel is the lowest.
        int lowest = -1;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                if (pic.at(x0 + x, y0 + y) != kKey)
                    lowest = int(y);
        return lowest;
    }

    static inline fs::path root_;
    static inline std::array<std::array<Picture, 2>, 7> sheets_;
    static inline Picture npc_, faces_;
};

TEST_F(DrawnSetTest, TwoRunsGiveTheSameBytesAndAReviewPicturePerSheet)
{
    std::string error;
    // A second run into "b" from the same manifest; every output must match run "a" byte for byte.
    ASSERT_TRUE(Run("b", error)) << error;
    std::vector<fs::path> files = { fs::path("charctor") / "kage.png", fs::path("charctor") / "npc.png", "face.png" };
    for (const char* job : kJobs)
        for (int sheet = 0; sheet < 2; ++sheet)
            files.push_back(fs::path("charctor") / (std::string(job) + "_" + std::to_string(sheet) + ".png"));
    for (const fs::path& file : files) {
        const fs::path rel = fs::path("resource") / "BMP" / file;
        const std::string name = file.string();
        const auto a = ReadFileBytes(root_ / "a" / rel);
        // Over 1000 bytes rules out an empty or trivial file.
        EXPECT_GT(a.size(), 1000u) << name;
        EXPECT_EQ(a, ReadFileBytes(root_ / "b" / rel)) << name;
    }
    size_t reviews = 0;
    for (const auto& e : fs::directory_iterator(root_ / "a-contact"))
        reviews += e.path().extension() == ".png";
    // One review picture per written picture: fourteen player sheets plus three more.
    EXPECT_EQ(reviews, files.size());
}

TEST_F(DrawnSetTest, EveryCellARowShowsIsDrawnAndNoOtherIs)
{
    for (size_t job = 0; job < kJobs.size(); ++job) {
        SCOPED_TRACE(kJobs[job]);
        const auto roles = art::PlayerCellRoles(int(job));
        for (int cell = 0; cell < art::kPlayerCells; ++cell) {
            size_t art_pixels = 0;
            std::set<uint32_t> colours;
            for (uint32_t y = 0; y < 180; ++y)
                for (uint32_t x = 0; x < 180; ++x) {
                    const uint32_t p = CellPixel(job, cell, x, y);
                    if (p != kKey) {
                        ++art_pixels;
                        colours.insert(p);
                    }
                }
            // A negative row marks a cell no animation row shows, which must stay all key.
            if (roles[size_t(cell)].row < 0) {
                EXPECT_EQ(art_pixels, 0u) << "cell " << cell << " is shown by no row";
                continue;
            }
            // A figure, not a speck or a flat block: a good area, shaded in many tones.
            EXPECT_GT(art_pixels, 1500u) << "cell " << cell;
            EXPECT_GT(colours.size(), 40u) << "cell " << cell;
        }
    }
}

TEST_F(DrawnSetTest, FeetStandOnTheGroundLineWhileStandingWalkingAndGuarding)
{
    // Standing, walking, dashing and guarding, for every job: the soles on the line the field
    // puts on the ground.
    for (size_t job = 0; job < kJobs.size(); ++job)
        for (int cell : { 0, 3, 5, 18, 20, 23, 24, 27, 108, 109 }) {
            // Cells are split into sheet and index the same way as CellPixel.
            const int i = cell % art::kPlayerSheetCells;
            const int lowest = LowestArt(sheets_[job][size_t(cell / art::kPlayerSheetCells)], uint32_t(i % 6) * 180,
                uint32_t(i / 6) * 180, 180, 180);
            // Within 2 pixels of the ground line for every job.
            EXPECT_NEAR(lowest, art::kPlayerGroundY, 2.0) << kJobs[job] << " cell " << cell;
        }
    // The townsfolk stand on the same line.
    for (uint32_t cell = 0; cell < 6; ++cell)
        EXPECT_NEAR(LowestArt(npc_, cell * 180, 0, 180, 180), art::kPlayerGroundY, 2.0) << "npc " << cell;
}

TEST_F(DrawnSetTest, TheMerchantsHammerAndPackStayInsideEveryCell)
{
    // The sheet cuts whatever leaves a cell, so a hammer swung past the cell's foot or side
    // would show with its head sliced off. No art may touch the cell's rim.
    const size_t merchant = 4;
    const auto roles = art::PlayerCellRoles(int(merchant));
    for (int cell = 0; cell < art::kPlayerCells; ++cell) {
        if (roles[size_t(cell)].row < 0)
            continue;
        int touching = 0;
        // Walks all four edges, rows 0 and 179 and columns 0 and 179; corners count twice, which
        // does not matter since zero is expected.
        for (uint32_t i = 0; i < 180; ++i)
            for (auto [x, y] :
                { std::pair { i, 0u }, std::pair { i, 179u }, std::pair { 0u, i }, std::pair { 179u, i } })
                touching += CellPixel(merchant, cell, x, y) != kKey;
        EXPECT_EQ(touching, 0) << "merchant cell " << cell << " (row " << roles[size_t(cell)].row << ")";
    }
}

TEST_F(DrawnSetTest, EveryPortraitIsDrawnAndTheVariantsDiffer)
{
    // Four columns and seven rows of 40-pixel faces.
    ASSERT_EQ(faces_.w, 160u);
    ASSERT_EQ(faces_.h, 280u);
    auto cell = [](uint32_t c) {
        std::vector<uint32_t> px;
        for (uint32_t y = 0; y < 40; ++y)
            for (uint32_t x = 0; x < 40; ++x)
                px.push_back(faces_.at(c % 4 * 40 + x, c / 4 * 40 + y));
        return px;
    };
    for (uint32_t c = 0; c < 28; ++c) {
        const auto px = cell(c);
        const std::set<uint32_t> colours(px.begin(), px.end());
        EXPECT_GT(colours.size(), 30u) << "face " << c;
        // A portrait of another variant of the same job is not the same picture.
        if (c % 4 != 0) {
            EXPECT_NE(px, cell(c - 1)) << "face " << c;
        }
    }
}

TEST(PlayerCellRoles, ComeFromTheAnimationTable)
{
    // Job 0's table; each Case gives a cell and the row, stage, step and steps it must carry.
    const auto roles = art::PlayerCellRoles(0);
    struct Case {
        int cell, row, stage, step, steps;
    };
    // Standing loops six cells, walking six; the combo's fourth stage ends on cell 53; the hurt
    // row runs from the blow to getting up.
    for (const Case& c :
        { Case { 0, 0, 0, 0, 6 }, Case { 5, 0, 0, 5, 6 }, Case { 18, 1, 0, 0, 6 }, Case { 42, 11, 0, 0, 3 },
            Case { 53, 11, 3, 2, 3 }, Case { 36, 13, 0, 0, 6 }, Case { 41, 13, 0, 5, 6 }, Case { 119, 15, 0, 2, 3 } }) {
        const art::CellRole& r = roles[size_t(c.cell)];
        EXPECT_EQ(r.row, c.row) << c.cell;
        EXPECT_EQ(r.stage, c.stage) << c.cell;
        EXPECT_EQ(r.step, c.step) << c.cell;
        EXPECT_EQ(r.steps, c.steps) << c.cell;
    }
    EXPECT_EQ(roles[64].row, -1); // the charged pose is the other jobs'
}

TEST(Figure, LowestPointSitsOnTheGroundOrAtItsLift)
{
    const art::Look look = art::SordmanLook();
    art::Pose lying;
    lying.lean = -90;
    lying.leg_front = lying.leg_back = 90;
    art::Pose jump;
    jump.lift = 14;
    jump.leg_front = 50;
    jump.knee_front = 90;
    const art::Pose walk = *art::CommonRowPose({ art::kRowWalk, 0, 1, 2, 6 });
    const art::Pose rest = *art::CommonRowPose({ art::kRowRest, 0, 1, 1, 3 });
    for (const art::Pose& pose : { art::Pose {}, walk, rest, lying, jump }) {
        // Solve's shift is exact, so a tight tolerance holds for standing, lying and lifted poses
        // alike.
        const art::Joints j = art::Solve(look, pose, 90, 172);
        EXPECT_NEAR(art::LowestPoint(look, j), 172 - pose.lift, 1e-9);
        EXPECT_NEAR(j.hip.x, 90 + pose.x, 1e-9);
    }
    // An in-between lies between its ends.
    art::Pose a, b;
    b.arm_front = 100;
    EXPECT_DOUBLE_EQ(art::Mix(a, b, 0.25).arm_front, a.arm_front + 0.25 * (b.arm_front - a.arm_front));
}

TEST(ArtRegistry, RefusesASecondDrawerUnderOneNameAndKnowsTheSets)
{
    art::ArtRegistry r;
    // A drawer that does nothing; only its name matters here.
    auto draw = [](art::ArtSheet&, const art::SheetJob&) {};
    EXPECT_TRUE(r.Add("x", draw));
    EXPECT_FALSE(r.Add("x", draw));
    EXPECT_NE(r.Find("x"), nullptr);
    EXPECT_EQ(r.Find("y"), nullptr);
    EXPECT_NE(art::Drawers().Find("player"), nullptr);
    EXPECT_NE(art::Drawers().Find("player-shadow"), nullptr);
}

TEST(ArtRegistry, AnUnknownDrawerNamesItsLine)
{
    const fs::path root = fs::path(plat::os::private_temp_dir()) / "UnknownDrawer";
    fs::create_directories(root);
    std::ofstream(root / "manifest.txt") << "# one\nx.png picture cell=8x8 art=nobody\n";
    samples::GenerateOptions options;
    options.manifest = (root / "manifest.txt").string();
    options.out_dir = (root / "out").string();
    std::string error;
    EXPECT_FALSE(samples::Generate(options, error));
    EXPECT_NE(error.find(":2:"), std::string::npos) << error;
    EXPECT_NE(error.find("nobody"), std::string::npos) << error;
    // EXPECT failures do not return, so the cleanup runs whatever the result.
    fs::remove_all(root);
}

} // namespace
