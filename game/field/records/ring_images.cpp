/*
 * Loads the ring menu's four sheets from fixed resource paths and rebuilds the set in place on
 * reset.
 */
#include "game/field/records/ring_images.h"

#include <memory>

RingImages RingPictures;

void LoadRingImages()
{
    // The two numbers after each path are the sheet's cell grid, here 10 by 10 icons.
    RingPictures.icons.Load("resource\\BMP\\ring\\ring_icon.bmp", 10, 10, 0, 0, false);
    RingPictures.status.Load("resource\\BMP\\ring\\ring_status01.bmp", 1, 1, 0, 0, false);
    RingPictures.statusParts.Load("resource\\BMP\\ring\\ring_status02.bmp", 14, 1, 0, 0, false);
    RingPictures.skillIcons.Load("resource\\BMP\\ring\\Skill_icon.png", 16, 16, 0, 0, false);
}

void ResetRingImages()
{
    std::destroy_at(&RingPictures);
    std::construct_at(&RingPictures);
}
