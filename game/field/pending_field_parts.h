#pragma once
#include <cstdint>

#include "game/framework/cell_image.h"

// Field parts that arrive with later changes. The field calls them already; until a part lands
// its stand-in in pending_field_parts.cpp keeps the field running. A part that lands moves its
// declaration to its own header and deletes its stand-in.
struct GameObject;
struct Particle;

// Player control: runs each party object's frame.
void UpdatePlayers();
void StepAnimation(GameObject* object, int32_t* counter);

// Enemies.
GameObject* SpawnEnemy(int32_t type, int32_t x, int32_t height, int32_t depth, int32_t facing, int32_t pad);
void UpdateEnemies();

// Pick-ups and shots.
void ClearPickups();
void UpdatePickups();
void UpdateShots();

// Particles and number popups.
void ClearParticles();
Particle* SpawnParticle(int32_t type, int32_t life, float x, float y, float z, float vx, float vy, float vz,
    int32_t param0, int32_t param1, int32_t param2, int32_t layer, int32_t flip);
void UpdateDrawParticles(int32_t layer);
void ClearPopups();
void UpdateDrawPopups();
void DrawHud();

// Player helpers: which 0 heals HP, 1 restores SP, up to the maximum.
void HealObject(GameObject* object, int32_t amount, int32_t which);

// Field drawing. ItemSheet is "resource\BMP\item.bmp", 14 x 1 cells.
extern CellImage ItemSheet;
// Also makes the result screen anew; ReleaseFieldSprites deletes it at quit.
void LoadFieldSprites();
void ReleaseFieldSprites();
void DrawFieldObjects();

// What shows an object type: sheet (null for none), cell size and the cell of types that have no
// cell of their own. flag is always set to 0.
struct SpriteInfo {
    CellImage* sheet = nullptr;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t cell = 1;
};
void GetSpriteInfo(int32_t type, SpriteInfo* info, uint32_t* flag);
// The field's pictures; the players' shadow is "kage.png".
struct FieldSpriteSheets {
    CellImage shadow;
};
extern FieldSpriteSheets FieldSheets;

struct HitBox;
namespace EnemyData {
// The body box of an enemy type, resting or not; null when the table has none.
const HitBox* FindHitBox(int32_t type, int32_t resting);
} // namespace EnemyData
