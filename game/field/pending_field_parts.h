#pragma once
#include <array>
#include <cstdint>

#include "game/field/object_tables.h"
#include "game/framework/cell_image.h"

// Field parts that arrive with later changes. The field calls them already; until a part lands
// its stand-in in pending_field_parts.cpp keeps the field running. A part that lands moves its
// declaration to its own header and deletes its stand-in.

// The jobs' action machines, one per job; each runs the player's current action.
void UpdateAcolyte(GameObject* p);
void UpdateArcher(GameObject* p);

// The acolyte's heal target of each party slot, null when none.
extern std::array<GameObject*, kPartySlots> AllyTarget;

// Pick-ups and shots.
// What a killed enemy leaves behind.
void RollEnemyDrops(GameObject* enemy, GameObject* attacker);
void ClearPickups();
void UpdatePickups();
void UpdateShots();
// An enemy's shot or root of the given type and power, starting where its owner aims it.
void SpawnShot(int32_t type, float power, int32_t x, int32_t height, int32_t depth, int32_t facing, GameObject* owner);
// A player's shot with its own speeds; attackFlag is its power byte (and the lifetime of some).
void SpawnShot(int32_t type, float power, int32_t x, int32_t height, int32_t depth, int32_t vx, int32_t vheight,
    int32_t vdepth, int32_t facing, GameObject* shooter, uint8_t attackFlag);
