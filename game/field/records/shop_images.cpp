/*
 * Rebuilds the shop's picture set in place, then loads its cursor, decision, icon and four
 * background sheets.
 */
#include "game/field/records/shop_images.h"

#include <cstdio>
#include <memory>

ShopImages ShopPictures;

void LoadShopImages()
{
    // The set is rebuilt before loading, so a second call starts from fresh images instead of
    // loading over the old ones.
    std::destroy_at(&ShopPictures);
    std::construct_at(&ShopPictures);
    ShopPictures.cursors.Load("resource\\BMP\\Shop\\Carsol.png", 2, 2, 0, 0, false);
    ShopPictures.selectDeside.Load("resource\\BMP\\Shop\\SelectDeside.png", 4, 1, 0, 0, false);
    ShopPictures.weaponIcons.Load("resource\\BMP\\ring\\weapon_icon.png", 16, 16, 0, 0, false);
    ShopPictures.armourIcons.Load("resource\\BMP\\ring\\armor_icon.png", 16, 16, 0, 0, false);
    ShopPictures.accessoryIcons.Load("resource\\BMP\\ring\\Acce_icon.png", 16, 16, 0, 0, false);
    for (int kind = 0; kind < 4; ++kind) {
        char name[64];
        // File names count from 1, so kind 0 loads ShopBG1.png; 64 bytes is more than enough for
        // the longest of these four names.
        std::snprintf(name, sizeof(name), "resource\\BMP\\Shop\\ShopBG%d.png", kind + 1);
        ShopPictures.backgrounds[static_cast<size_t>(kind)].Load(name, 1, 1, 0, 0, false);
    }
}
