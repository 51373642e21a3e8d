/*
 * Checks that building the item database also loads the shop pictures. The first test writes PNG
 * files of known sizes where the loader looks for them and checks the cell grid each picture is
 * cut into. The second writes none and checks that the database still builds. Each test ends with
 * ReleaseItemData.
 */
#include "game/field/records/shop_images.h"

#include "engine/render2d/render2d_test_support.h"
#include "game/field/records/item_database.h"

namespace {

using namespace r2dtest;

class ShopImagesTest : public DeviceTest { };

TEST_F(ShopImagesTest, BuildingTheDatabaseLoadsEveryShopPictureWithItsGrid)
{
    WriteFile("resource/BMP/Shop/Carsol.png", EncodePng(Pattern(64, 64)));
    WriteFile("resource/BMP/Shop/SelectDeside.png", EncodePng(Pattern(512, 48)));
    for (const char* sheet : { "weapon_icon", "armor_icon", "Acce_icon" })
        WriteFile(std::string("resource/BMP/ring/") + sheet + ".png", EncodePng(Pattern(512, 512)));
    for (int kind = 1; kind <= 4; ++kind)
        WriteFile("resource/BMP/Shop/ShopBG" + std::to_string(kind) + ".png", EncodePng(Pattern(640, 480)));

    ASSERT_TRUE(BuildItemDatabase());

    // The expected grids follow from the sizes written above: 64 / 2 = 32 for the cursors, 512 / 4
    // = 128 for the panels, and 512 / 16 = 32 with 16 * 16 = 256 cells for each icon sheet.
    EXPECT_EQ(ShopPictures.cursors.GetCellCount(), 4u);
    EXPECT_EQ(ShopPictures.cursors.GetCellWidth(), 32);
    EXPECT_EQ(ShopPictures.selectDeside.GetCellCount(), 4u);
    EXPECT_EQ(ShopPictures.selectDeside.GetCellWidth(), 128);
    for (const CellImage* icons :
        { &ShopPictures.weaponIcons, &ShopPictures.armourIcons, &ShopPictures.accessoryIcons }) {
        EXPECT_EQ(icons->GetCellCount(), 256u);
        EXPECT_EQ(icons->GetCellWidth(), 32);
        EXPECT_NE(icons->GetTexture(), nullptr);
    }
    for (const CellImage& background : ShopPictures.backgrounds)
        EXPECT_NE(background.GetTexture(), nullptr);
    ReleaseItemData();
}

TEST_F(ShopImagesTest, MissingPicturesLeaveTheDatabaseUsable)
{
    ASSERT_TRUE(BuildItemDatabase());
    // No picture file was written, so the cursor texture stays null while item lookups still work.
    EXPECT_EQ(ShopPictures.cursors.GetTexture(), nullptr);
    EXPECT_NE(FindItem(0, 0), nullptr);
    ReleaseItemData();
}

} // namespace
