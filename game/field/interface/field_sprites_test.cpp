/*
 * Checks the sprite table entries for a spread of object types and which job effect pictures each
 * party job mask adds. On a render device, it also checks that loading the field pictures twice
 * keeps a single texture reference and that quitting releases the field and back-loop pictures.
 * The device fixture renews the field state and sprite globals before the device itself is torn
 * down.
 */
#include "game/field/interface/field_sprites.h"

#include "engine/render2d/render2d_test_support.h"
#include "game/field/stage/field_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(FieldSprites, TheSpriteTableByObjectType)
{
    FieldSpriteSheets& s = FieldSheets;
    struct Case {
        int32_t type;
        const CellImage* sheet;
        int32_t width, height, cell;
    };
    // Types on both edges of each range: 27 and 31 land on npc cells 1 and 5, 80 and 85 on item
    // cells 1 and 6, 96 and 319 on weapon icon cells 16 and 239, and 1200 and 1209 on money cells
    // 1 and 10; types outside every range, such as 20, 768 and -1, get a null sheet with cell 1.
    const Case cases[] = {
        { 3, nullptr, 180, 180, 0 }, // players draw from their own sheets
        { 7, &s.archerWeapon, 60, 90, 0 },
        { 8, &s.cart, 64, 64, 0 },
        { 11, &s.magicEffects[1], 600, 215, 0 },
        { 18, &s.moneyBag, 26, 46, 0 },
        { 27, &s.npc, 180, 180, 1 },
        { 31, &s.npc, 180, 180, 5 },
        { 36, nullptr, 0, 0, 1 }, // no sheet of its own
        { 80, &s.item, 64, 64, 1 },
        { 85, &s.item, 64, 64, 6 },
        { 90, &s.treasureBox, 96, 96, 0 },
        { 96, &s.weaponIcons, 32, 32, 16 },
        { 319, &s.weaponIcons, 32, 32, 239 },
        { 320, &s.armourIcons, 32, 32, 16 },
        { 544, &s.accessoryIcons, 32, 32, 16 },
        { 1001, &s.breakObject, 0, 0, 6 }, // the sheet's own size, unloaded here
        { 1200, &s.money, 64, 64, 1 },
        { 1209, &s.money, 64, 64, 10 },
        { 20, nullptr, 0, 0, 1 },
        { 768, nullptr, 0, 0, 1 },
        { -1, nullptr, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        SpriteInfo info;
        // Starts non-zero so the check below shows that GetSpriteInfo writes 0.
        uint32_t flag = 7;
        GetSpriteInfo(c.type, &info, &flag);
        EXPECT_EQ(flag, 0u) << c.type;
        EXPECT_EQ(info.sheet, c.sheet) << c.type;
        EXPECT_EQ(info.cellWidth, c.width) << c.type;
        EXPECT_EQ(info.cellHeight, c.height) << c.type;
        EXPECT_EQ(info.cell, c.cell) << c.type;
    }
}

TEST(FieldSprites, JobEffectsFollowThePartysJobs)
{
    // The names go into a set, so a file listed for two jobs is counted once.
    auto names = [](uint32_t mask) {
        std::set<std::string> set;
        for (const FieldSpriteFile& file : JobEffectFiles(mask))
            set.insert(file.name);
        return set;
    };
    // Bubbles and exit arrows always; thief and novice nothing more.
    EXPECT_EQ(names(0).size(), 2u);
    EXPECT_EQ(names(1u << 2 | 1u << 6).size(), 2u);
    EXPECT_EQ(names(1u << 0).size(), 5u);
    EXPECT_EQ(names(1u << 1).size(), 6u);
    EXPECT_EQ(names(1u << 3).size(), 4u);
    EXPECT_EQ(names(1u << 4).size(), 9u);
    EXPECT_EQ(names(1u << 5).size(), 8u);
    // With bits 4 and 5 both set, the first sword effect file is among the names.
    EXPECT_EQ(names(1u << 4 | 1u << 5).count("resource\\BMP\\EFFECT\\sordman_effect\\sordman_effect01.bmp"), 1u);
}

class FieldSpritesOnADevice : public r2dtest::DeviceTest {
protected:
    void TearDown() override
    {
        ResetFieldState();
        ResetFieldSprites();
        r2dtest::DeviceTest::TearDown();
    }
};

TEST_F(FieldSpritesOnADevice, LoadingAgainReplacesAndQuitReleasesTheFieldPictures)
{
    // A 16 x 28 picture on the 4 x 7 face grid gives 28 cells, each 4 pixels wide.
    WriteFile("resource/BMP/face.bmp", r2dtest::EncodeBmp(r2dtest::Pattern(16, 28)));
    LoadFieldSprites();
    ASSERT_NE(FieldSheets.faces.GetTexture(), nullptr);
    EXPECT_EQ(FieldSheets.faces.GetCellCount(), 28u);
    EXPECT_EQ(FieldSheets.faces.GetCellWidth(), 4);
    LoadFieldSprites();
    // Loading again replaces the image, so the face texture still has a single reference.
    EXPECT_EQ(FieldSheets.faces.GetTexture()->GetRefCount(), 1u);

    WriteFile("field.png", r2dtest::EncodePng(r2dtest::Pattern(8, 8)));
    FieldPicture = SheetCreateFromFile("field.png", FormatKind::AlphaUncompressedFirst, 0);
    ASSERT_NE(FieldPicture, nullptr);
    ReleaseFieldSprites();
    EXPECT_EQ(FieldPicture, nullptr);
    EXPECT_EQ(BackLoopPicture, nullptr);
    ReleaseFieldSprites(); // nothing left to release
}

} // namespace
