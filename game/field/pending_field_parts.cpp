// Stand-ins for the field parts that arrive with later changes, each under the name the field
// calls. Until enemies exist SpawnEnemy answers as a full enemy table does, so requests near the
// view are used up and fields can be cleared; players only move by their velocity.
#include "game/field/pending_field_parts.h"

#include "game/field/field_map.h"
#include "game/field/object_tables.h"
#include "game/field/ring_images.h"
#include "game/field/ring_menu.h"
#include "game/framework/se_bank.h"

#include <algorithm>

CellImage ItemSheet;

void UpdatePlayers()
{
    for (GameObject* player : PartyObjects) {
        if (player == nullptr)
            continue;
        UpdateRingMenu(&player->ringMenu, player);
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

// Heals without the number popup, which comes with the popups.
void HealObject(GameObject* object, int32_t amount, int32_t which)
{
    if (object == nullptr)
        return;
    SeBank::Play(38);
    if (which == 0)
        object->stats.hp = std::min(object->stats.hp + amount, object->GetMaxHp());
    else
        object->stats.sp = std::min(object->stats.sp + amount, object->GetMaxSp());
}

// Only the item sheet and the ring menu's pictures yet: the quest line draws its icon from the
// item sheet.
void LoadFieldSprites()
{
    ItemSheet.Load("resource\\BMP\\item.bmp", 14, 1, 0, 0, false);
    LoadRingImages();
}
void DrawFieldObjects() { }

void UpdateMapEditor() { }
void DrawMapEditor() { }
bool UpdateResultScreen() { return false; }
void DrawResultScreen() { }
