#pragma once
#include <cstdint>

#include "game/field/records/game_object.h"

// Arrows, the magic and thrown objects of the players, and the enemies' projectiles. Every shot
// lives in ShotObjects; types 7-18 hit the enemy table, 41, 50, 53 and 63 the players.

// Makes a shot in the first free entry of ShotObjects and returns it; null (and silent) when the
// table or the object pool is full. A shot counts its hits for its shooter's party slot and combo;
// a shot without a shooter counts for slot 0 and no combo.
GameObject* SpawnShot(int32_t type, float power, int32_t x, int32_t height, int32_t depth, int32_t vx, int32_t vheight,
    int32_t vdepth, int32_t facing, GameObject* shooter, uint8_t attackFlag);
// Moves every shot one play frame; an entry whose shot has ended becomes null.
void UpdateShots();
// One play frame of a shot, by its type; a finished shot is killed at the end of it.
void UpdateShot(GameObject* s);
