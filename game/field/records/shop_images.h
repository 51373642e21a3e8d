#pragma once
#include <array>

#include "game/framework/cell_image.h"

// The pictures the four shops draw: the players' grid cursors, the menu and price panels, the
// three equipment icon sheets and one background per shop kind.
struct ShopImages {
    CellImage cursors; // 2 x 2: one cursor per party slot
    CellImage selectDeside; // 4 x 1: menu, buy panel, sell panel, yes/no
    CellImage weaponIcons; // 16 x 16
    CellImage armourIcons; // 16 x 16
    CellImage accessoryIcons; // 16 x 16
    std::array<CellImage, 4> backgrounds;
};

extern ShopImages ShopPictures;

// Loads every shop picture afresh. The previous set is dropped without releasing its textures:
// they belong to a device that the engine's stop has already released.
void LoadShopImages();
