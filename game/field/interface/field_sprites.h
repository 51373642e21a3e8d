#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/framework/cell_image.h"

// The field's pictures: loaded once when a field starts and kept for the whole run, so no file is
// read while a field is played. The sprite table says which of them shows an object type.

inline constexpr int32_t kFirstEnemyType = 32;
inline constexpr int32_t kLastSheetEnemyType = 65;
inline constexpr size_t kEnemySheetCount = kLastSheetEnemyType - kFirstEnemyType + 1;

struct FieldSpriteSheets {
    CellImage npc; // 6 x 1, cell = type - 26
    CellImage shadow; // the players' shadow
    std::array<CellImage, kEnemySheetCount> enemies; // by type - 32; cell 0 is the shadow
    CellImage enemy52b; // type 52's cells 16 and up
    CellImage breakObject;
    CellImage treasureBox;
    CellImage damage; // 10 x 5 digit cells of the damage numbers
    CellImage kuraiBlue;
    CellImage suna; // dust
    CellImage kuraiRed;
    CellImage hitEffect;
    CellImage levelUp;
    // Job effects.
    CellImage bubbles; // NPC speech bubbles
    CellImage exitCursor; // the exit arrows
    std::array<CellImage, 3> sordmanEffects;
    std::array<CellImage, 4> acolyteEffects;
    CellImage archerWeapon;
    CellImage archerEffect;
    CellImage cart, hammer, knife, bomb, barrel, moneyBag; // merchant
    CellImage magicianBomb;
    std::array<CellImage, 4> magicEffects; // 4 x 7, 4 x 4, 3 x 1 and 2 x 1 cells
    // Pick-ups, ring menu and HUD.
    CellImage item; // 14 x 1
    CellImage money; // 10 x 1
    // The ring menu's icons, status page and skill icons are loaded here too, into RingPictures.
    CellImage weaponIcons, armourIcons, accessoryIcons; // 16 x 16 each
    CellImage statusBase; // a HUD panel
    CellImage bars; // HP, SP, experience and gauges
    CellImage labels; // 1 x 6 cells of 28 x 18
    CellImage jobLabels;
    CellImage statusDigits;
    CellImage gaugeBar; // an enemy's HP
    CellImage gaugeBase;
    CellImage targetCursor;
    CellImage playerPointer;
    CellImage faces; // 4 x 7: look + 4 x job
};
extern FieldSpriteSheets FieldSheets;

// One picture the field loads: the image, its file and its cell grid (cell size 0 x 0 takes the
// cells from the picture).
struct FieldSpriteFile {
    CellImage* image;
    const char* name;
    int32_t cols, rows, cellWidth, cellHeight;
};

// Bit j set when a party slot has job j.
uint32_t PartyJobMask();
// What LoadJobEffects and LoadFieldSprites load, in order.
std::vector<FieldSpriteFile> JobEffectFiles(uint32_t jobMask);
std::vector<FieldSpriteFile> FieldSpriteFiles(uint32_t jobMask);

// Loads every field picture, the party's job effects among them, and makes the result screen
// anew; run at every field set-up (loading an image again replaces it).
void LoadFieldSprites();
void LoadJobEffects(uint32_t jobMask);
// At quit: the result screen, the field and back-loop pictures go back to the engine.
void ReleaseFieldSprites();

// What shows an object type: sheet (null for none), cell size and the cell of types that have no
// cell of their own. flag is always set to 0.
struct SpriteInfo {
    CellImage* sheet = nullptr;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t cell = 1;
};
void GetSpriteInfo(int32_t type, SpriteInfo* info, uint32_t* flag);

// Every picture made anew without releasing its texture (the engine that owned them stopped).
void ResetFieldSprites();
