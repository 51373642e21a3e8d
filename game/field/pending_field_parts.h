#pragma once
#include <array>
#include <cstdint>

#include "game/field/object_tables.h"
#include "game/framework/cell_image.h"

// Field parts that arrive with later changes. The field calls them already; until a part lands
// its stand-in in pending_field_parts.cpp keeps the field running. A part that lands moves its
// declaration to its own header and deletes its stand-in.

// Player control: runs each party object's frame.
void UpdatePlayers();
void StepAnimation(GameObject* object, int32_t* counter);

// Enemies.
GameObject* SpawnEnemy(int32_t type, int32_t x, int32_t height, int32_t depth, int32_t facing, int32_t pad);
void UpdateEnemies();

struct HitBox;
namespace EnemyData {
// The body box of an enemy type, resting or not; null when the table has none.
const HitBox* FindHitBox(int32_t type, int32_t resting);
} // namespace EnemyData

// The acolyte's heal target of each party slot, null when none.
extern std::array<GameObject*, kPartySlots> AllyTarget;

// Pick-ups and shots.
void ClearPickups();
void UpdatePickups();
void UpdateShots();

// Player helpers: which 0 heals HP, 1 restores SP, up to the maximum.
void HealObject(GameObject* object, int32_t amount, int32_t which);
