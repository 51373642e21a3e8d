// Stand-ins for the field parts that arrive with later changes, each under the name the field
// calls. Until enemies exist SpawnEnemy answers as a full enemy table does, so requests near the
// view are used up and fields can be cleared; players only move by their velocity.
#include "game/field/pending_field_parts.h"

#include "game/field/field_map.h"
#include "game/field/object_tables.h"
#include "game/field/result_screen.h"

CellImage ItemSheet;

void UpdatePlayers()
{
    for (GameObject* player : PartyObjects) {
        if (player != nullptr)
            MoveInField(player);
    }
}

void StepAnimation(GameObject*, int32_t*) { }

GameObject* SpawnEnemy(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return nullptr; }
void UpdateEnemies() { }

void ClearPickups() { }
void UpdatePickups() { }
void UpdateShots() { }

void ClearParticles() { }
Particle* SpawnParticle(
    int32_t, int32_t, float, float, float, float, float, float, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return nullptr;
}
void UpdateDrawParticles(int32_t) { }
void ClearPopups() { }
void UpdateDrawPopups() { }
void DrawHud() { }

void LoadMessageResources() { }
void StartConversation(GameObject*, GameObject*, int32_t, int32_t) { }
bool UpdateConversation() { return false; }
void DrawMessageWindow() { }

// Only the item sheet yet: the quest line draws its icon from it.
void LoadFieldSprites()
{
    ItemSheet.Load("resource\\BMP\\item.bmp", 14, 1, 0, 0, false);
    CreateResultScreen();
}
void ReleaseFieldSprites() { DeleteResultScreen(); }
void DrawFieldObjects() { }

// No sheet for any type yet: the map editor shows its status line only.
void GetSpriteInfo(int32_t, SpriteInfo* info, uint32_t* flag)
{
    *info = SpriteInfo {};
    *flag = 0;
}
FieldSpriteSheets FieldSheets;
const HitBox* EnemyData::FindHitBox(int32_t, int32_t) { return nullptr; }

void DrawRingMenus() { }
void UpdateShop() { }
void DrawShop() { }
