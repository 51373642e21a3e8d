#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_test_drawing.h"
#include "tools/sample-resources/art/creature_rows.h"
#include "tools/sample-resources/art/enemy_art.h"
#include "tools/sample-resources/art/enemy_designs.h"
#include "tools/sample-resources/manifest_reader.h"
#include "tools/sample-resources/placeholder_picture.h"

namespace {

using samples::ManifestEntry;

// A shipped sheet drawn by its drawer, as the file's pixels.
struct DrawnSheet : art::DrawnLine {
    // Pixels of a cell that are not the key, and how many tones they use.
    std::pair<size_t, size_t> Coverage(uint32_t i) const
    {
        size_t count = 0;
        std::set<uint32_t> tones;
        const uint32_t x0 = i % cells.w * cell.w, y0 = i / cells.w * cell.h;
        for (uint32_t y = y0; y < y0 + cell.h; ++y)
            for (uint32_t x = x0; x < x0 + cell.w; ++x) {
                const uint32_t p = canvas.pixels[size_t(y) * canvas.width + x];
                if (p != samples::kColourKey && (p >> 24) != 0) {
                    ++count;
                    tones.insert(p);
                }
            }
        return { count, tones.size() };
    }

    // The box the art of a cell covers, in the cell's own pixels; empty (x1 < x0) when none.
    struct Box {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    };
    Box Extent(uint32_t i) const
    {
        Box b;
        const uint32_t cx = i % cells.w * cell.w, cy = i / cells.w * cell.h;
        for (uint32_t y = 0; y < cell.h; ++y)
            for (uint32_t x = 0; x < cell.w; ++x) {
                const uint32_t p = canvas.pixels[size_t(cy + y) * canvas.width + cx + x];
                if (p == samples::kColourKey || (p >> 24) == 0)
                    continue;
                b = { std::min(b.x0, int(x)), std::min(b.y0, int(y)), std::max(b.x1, int(x)), std::max(b.y1, int(y)) };
            }
        return b;
    }
};

DrawnSheet Draw(const ManifestEntry& e) { return art::DrawLineAs<DrawnSheet>(e); }

TEST(EnemySheets, EveryCellARowShowsIsDrawnAndCellZeroIsTheShadow)
{
    int sheets = 0;
    for (const ManifestEntry& e : art::ShippedLines()) {
        if (e.param("art") != "enemy")
            continue;
        ++sheets;
        const int type = int(samples::ParseInt(e.param("type").value_or("")).value_or(0));
        EXPECT_TRUE(art::HasEnemyArt(type)) << e.path << " names a type with no design";
        // A second sheet of a type (type 52's cells from 16) goes on counting its cells.
        const uint32_t first = uint32_t(samples::ParseInt(e.param("first").value_or("0")).value_or(0));
        const DrawnSheet d = Draw(e);
        const auto roles = art::EnemyCellRoles(type, int(first + d.CellCount()));
        if (first == 0) {
            EXPECT_GT(d.Coverage(0).first, 200u) << e.path << ": the shadow";
        }
        for (uint32_t cell = first == 0 ? 1 : 0; cell < d.CellCount(); ++cell) {
            const auto [count, tones] = d.Coverage(cell);
            if (roles[first + cell].row < 0) {
                EXPECT_EQ(count, 0u) << e.path << " cell " << cell << " is shown by no row";
                continue;
            }
            // A creature, not a speck or a flat block.
            EXPECT_GT(count, 600u) << e.path << " cell " << cell;
            EXPECT_GT(tones, 30u) << e.path << " cell " << cell;
        }
    }
    EXPECT_GT(sheets, 0);
}

TEST(EnemyCellRoles, ComeFromTheEnemyAnimationTable)
{
    // The hopper: idle 1-3, the hop 4-6, the pounce 8, 10, 9, hurt 7; cells past them unused.
    const auto roles = art::EnemyCellRoles(32, 18);
    struct Case {
        int cell;
        art::Act act;
        int step;
    };
    for (const Case c : { Case { 1, art::Act::Idle, 0 }, Case { 3, art::Act::Idle, 2 }, Case { 5, art::Act::Move, 1 },
             Case { 8, art::Act::Attack, 0 }, Case { 10, art::Act::Attack, 1 }, Case { 9, art::Act::Attack, 2 },
             Case { 7, art::Act::Hurt, 0 } }) {
        EXPECT_EQ(art::ActOf(roles[size_t(c.cell)]), c.act) << "cell " << c.cell;
        EXPECT_EQ(roles[size_t(c.cell)].step, c.step) << "cell " << c.cell;
    }
    EXPECT_LT(roles[0].row, 0) << "cell 0 is the shadow";
    EXPECT_LT(roles[11].row, 0);
    EXPECT_TRUE(art::EnemyCellRoles(500, 4)[1].row < 0) << "an unknown type has no rows";
}

TEST(EnemyCellRoles, WalkersFlyersFloaterShooterShotAndDoll)
{
    // What each drawn cell must show, by the rows of the table; -1 for a cell no row shows.
    struct Case {
        int type, cells, cell;
        int act; // an art::Act, or -1: no row shows the cell
        int step;
    };
    constexpr int kNone = -1, kIdle = int(art::Act::Idle), kAttack = int(art::Act::Attack),
                  kBrace = int(art::Act::Brace), kHurt = int(art::Act::Hurt);
    const std::array<Case, 17> cases = { {
        { 37, 8, 3, kIdle, 2 }, // the walk and the idle share cells 1-3
        { 38, 8, 5, kAttack, 1 }, // the leap's long airborne frame
        { 39, 8, 7, kHurt, 0 },
        { 45, 16, 4, kBrace, 0 },
        { 45, 16, 6, kNone, 0 }, // the slow walkers' own attack row skips it
        { 54, 16, 8, kAttack, 0 }, // drawn back: no hit yet
        { 55, 16, 10, kAttack, 2 }, // the full stab
        { 44, 8, 5, kAttack, 1 }, // the swoop
        { 60, 8, 6, kNone, 0 },
        { 49, 20, 5, kAttack, 1 },
        { 49, 20, 8, kNone, 0 },
        { 47, 16, 4, kAttack, 0 }, // aimed: the frame the bolt leaves on shows it again
        { 47, 16, 7, kHurt, 0 },
        { 50, 3, 2, kIdle, 1 }, // the bolt flickers between its two cells
        { 65, 14, 2, kIdle, 1 },
        { 65, 14, 7, kHurt, 0 },
        { 65, 14, 8, kNone, 0 },
    } };
    for (const Case& c : cases) {
        const auto roles = art::EnemyCellRoles(c.type, c.cells);
        const art::CellRole& role = roles[size_t(c.cell)];
        if (c.act == kNone) {
            EXPECT_LT(role.row, 0) << "type " << c.type << " cell " << c.cell;
            continue;
        }
        EXPECT_EQ(int(art::ActOf(role)), c.act) << "type " << c.type << " cell " << c.cell;
        EXPECT_EQ(role.step, c.step) << "type " << c.type << " cell " << c.cell;
    }
}

const ManifestEntry* EnemySheet(const std::vector<ManifestEntry>& entries, int type)
{
    for (const ManifestEntry& e : entries) {
        if (e.param("art") == "enemy" && samples::ParseInt(e.param("type").value_or("")) == type)
            return &e;
    }
    return nullptr;
}

TEST(EnemySheets, WalkersFlyersFloaterShooterShotAndDollAreDrawn)
{
    const auto& entries = art::ShippedLines();
    for (const int type : { 37, 38, 39, 44, 45, 47, 49, 50, 54, 55, 60, 65 }) {
        EXPECT_NE(EnemySheet(entries, type), nullptr) << "type " << type << " has no drawn sheet";
        EXPECT_TRUE(art::HasEnemyArt(type)) << type;
    }
}

TEST(EnemySheets, WhatWalksStandsOnTheGroundLine)
{
    const auto& entries = art::ShippedLines();
    for (const int type : { 37, 38, 39, 45, 54, 55, 47, 65 }) {
        const ManifestEntry* e = EnemySheet(entries, type);
        ASSERT_NE(e, nullptr) << type;
        const DrawnSheet d = Draw(*e);
        const int ground = int(art::EnemyGroundY(d.cell.h));
        for (const uint32_t cell : { 1u, 2u, 3u }) {
            const auto box = d.Extent(cell);
            EXPECT_NEAR(box.y1, ground, 3) << "type " << type << " cell " << cell << ": feet off the ground line";
        }
    }
}

TEST(EnemySheets, ThrustsReachWhereTheirWindowsHit)
{
    // The stab's window opens 22 pixels ahead of the centre and reaches 8 further: the point
    // must get there on the stabbing cells and not before, on the drawn-back one.
    struct Case {
        int type;
        uint32_t back, strike;
    };
    constexpr int kWindowFarEdge = 22 + 8;
    const auto& entries = art::ShippedLines();
    for (const Case c : { Case { 45, 8, 10 }, Case { 54, 8, 10 }, Case { 55, 8, 10 }, Case { 49, 1, 5 } }) {
        const ManifestEntry* e = EnemySheet(entries, c.type);
        ASSERT_NE(e, nullptr) << c.type;
        const DrawnSheet d = Draw(*e);
        const int centre = int(d.cell.w / 2);
        const int strike = d.Extent(c.strike).x1 - centre, back = d.Extent(c.back).x1 - centre;
        EXPECT_GE(strike, kWindowFarEdge) << "type " << c.type;
        EXPECT_LT(strike, int(d.cell.w / 2) - 1) << "type " << c.type << ": the point runs off the cell";
        EXPECT_GT(strike, back + 8) << "type " << c.type << ": the thrust does not move forward";
    }
}

TEST(EnemySheets, TheDollRocksBackWhenStruck)
{
    const auto& entries = art::ShippedLines();
    const ManifestEntry* e = EnemySheet(entries, 65);
    ASSERT_NE(e, nullptr);
    const DrawnSheet d = Draw(*e);
    const auto still = d.Extent(1), struck = d.Extent(7);
    // Its head swings back (left, away from the way it faces); the stand stays where it was.
    EXPECT_LT(struck.x0, still.x0 - 10);
    EXPECT_NEAR(struck.y1, still.y1, 1);
}

// Finds the shipped sheet of an enemy type (its first sheet) and draws it.
DrawnSheet DrawEnemySheet(int type)
{
    for (const ManifestEntry& e : art::ShippedLines()) {
        if (e.param("art") == "enemy" && e.param("type") == std::to_string(type) && !e.param("first"))
            return Draw(e);
    }
    ADD_FAILURE() << "no drawn sheet for enemy type " << type;
    return {};
}

TEST(EnemySheets, EveryRusherRootedAndBurrowingTypeIsDrawn)
{
    // One design per way of moving: chargers, turrets, roots, jumpers and the burrower.
    for (const int type : { 46, 52, 56, 57, 40, 62, 41, 63, 58, 61, 51 }) {
        EXPECT_TRUE(art::HasEnemyArt(type)) << type;
        const DrawnSheet d = DrawEnemySheet(type);
        EXPECT_GT(d.CellCount(), 0u) << type;
    }
}

TEST(EnemySheets, AStrikeReachesFurtherForwardThanTheRest)
{
    // The cells where each type's blow lands, against its first idle cell: the blow is drawn
    // out ahead of the body, where the game's hit lands.
    struct Case {
        int type;
        std::vector<uint32_t> strike;
    };
    const std::array<Case, 7> cases = { {
        { 46, { 14, 15 } },
        { 57, { 14, 15 } },
        { 56, { 14, 15 } },
        { 52, { 15 } },
        { 58, { 8, 9 } },
        { 61, { 9 } },
        { 51, { 11 } },
    } };
    for (const Case& c : cases) {
        const DrawnSheet d = DrawEnemySheet(c.type);
        if (d.CellCount() == 0)
            continue;
        const int idle = d.Extent(1).x1;
        for (const uint32_t cell : c.strike)
            EXPECT_GT(d.Extent(cell).x1, idle + 3) << "type " << c.type << " cell " << cell;
    }
}

TEST(EnemySheets, ARootStandsAsTallAsItsCellReaches)
{
    // The hit of a root grows with its cell; the drawn root must stand that tall, so that a
    // player sees the reach that hurts.
    for (const int type : { 41, 63 }) {
        const DrawnSheet d = DrawEnemySheet(type);
        if (d.cells.w < 7)
            continue;
        const double ground = art::EnemyGroundY(d.cell.h);
        int last = 0;
        for (int cell = 2; cell <= 6; ++cell) {
            const int height = int(ground) - d.Extent(uint32_t(cell)).y0;
            EXPECT_GE(height, art::RootReach(cell) - 2) << "type " << type << " cell " << cell;
            EXPECT_LE(height, art::RootReach(cell) + 12) << "type " << type << " cell " << cell;
            EXPECT_GT(height, last) << "type " << type << " cell " << cell;
            last = height;
        }
    }
}

} // namespace

namespace {

TEST(EffectAndPickupSheets, EveryDigitPickupAndCellBeforeTheFadeIsDrawn)
{
    struct Case {
        const char* art;
        uint32_t drawn; // cells from the first that must hold art (the rest may have faded out)
        size_t least; // pixels each of them shows at least
        uint32_t first = 0; // the pick-up sheets' cell 0 is their shadow, checked on its own
    };
    const std::array<Case, 6> cases = { {
        { "hit-spark", 12, 60 },
        { "being-hit", 12, 4 },
        { "dust", 16, 15 },
        { "damage-digits", 50, 60 },
        { "items", 14, 400, 1 },
        { "money", 10, 250, 1 },
    } };
    int found = 0;
    for (const ManifestEntry& e : art::ShippedLines()) {
        for (const Case& c : cases) {
            if (e.param("art") != c.art)
                continue;
            ++found;
            const DrawnSheet d = Draw(e);
            for (uint32_t cell = c.first; cell < c.drawn && cell < d.CellCount(); ++cell)
                EXPECT_GT(d.Coverage(cell).first, c.least) << e.path << " cell " << cell;
        }
    }
    EXPECT_EQ(found, 7) << "hit sparks, two flashes, dust, the digits, items and money";
    // The digits are lettered: let go of the faces cairo keeps, as the generator does at its end.
    art::ReleaseFontCaches();
}

} // namespace
