#pragma once
#include "game/framework/cell_image.h"

// The ring menu's pictures: the ring icons (10 x 10), the status page and its digits and marks
// (14 x 1), and the skill icons (16 x 16). The equipment icons are the shop's sheets.
struct RingImages {
    CellImage icons;
    CellImage status;
    CellImage statusParts;
    CellImage skillIcons;
};
extern RingImages RingPictures;

// Loads them afresh at field set-up.
void LoadRingImages();
// Made anew without releasing textures that went with the engine.
void ResetRingImages();
