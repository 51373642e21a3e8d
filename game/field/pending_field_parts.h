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
void LoadFieldSprites();
void DrawFieldObjects();

// Map editor, result screen.
void UpdateMapEditor();
void DrawMapEditor();
bool UpdateResultScreen(); // false when the result screen has ended
void DrawResultScreen();
