// Stand-ins for the field parts that arrive with later changes, each under the name the field
// calls. Until enemies exist SpawnEnemy answers as a full enemy table does, so requests near the
// view are used up and fields can be cleared; players only move by their velocity.
#include "game/field/pending_field_parts.h"

#include "game/field/field_map.h"
#include "game/field/object_tables.h"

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
const HitBox* EnemyData::FindHitBox(int32_t, int32_t) { return nullptr; }

int32_t ConvActive = 0;
std::array<GameObject*, kPartySlots> AllyTarget {};

void ClearPickups() { }
void UpdatePickups() { }
void UpdateShots() { }

void LoadMessageResources() { }
void StartConversation(GameObject*, GameObject*, int32_t, int32_t) { }
bool UpdateConversation() { return false; }
void DrawMessageWindow() { }

void UpdateMapEditor() { }
void DrawMapEditor() { }
void DrawRingMenus() { }
void UpdateShop() { }
void DrawShop() { }
bool UpdateResultScreen() { return false; }
void DrawResultScreen() { }
