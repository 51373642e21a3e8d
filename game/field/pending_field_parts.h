#pragma once
#include <array>
#include <cstdint>

#include "game/field/object_tables.h"
#include "game/framework/cell_image.h"

// Field parts that arrive with later changes. The field calls them already; until a part lands
// its stand-in in pending_field_parts.cpp keeps the field running. A part that lands moves its
// declaration to its own header and deletes its stand-in.

// The jobs' action machines, one per job; each runs the player's current action.
void UpdateSordman(GameObject* p);
void UpdateAcolyte(GameObject* p);
void UpdateThief(GameObject* p);
void UpdateArcher(GameObject* p);
void UpdateMerchant(GameObject* p);
void UpdateMagician(GameObject* p);
void UpdateNovice(GameObject* p);

// Hit resolution: the attacker's box (relative to it) against the other side's bodies.
void ResolveHit(GameObject* attacker, int32_t forward, int32_t depthOffset, int32_t halfWidth, int32_t halfHeight,
    int32_t halfDepth, int32_t mulNum, int32_t mulDen, float knockForward, float knockUp);
// The last box handed to ResolveHit, and how many it has had, while it is a stand-in.
struct PendingHitCall {
    GameObject* attacker = nullptr;
    int32_t forward = 0, halfWidth = 0, halfHeight = 0, halfDepth = 0, mulNum = 0, mulDen = 0;
    float knockForward = 0, knockUp = 0;
    int32_t count = 0;
};
extern PendingHitCall LastResolveHit;
// HP and SP come back over time, faster while resting.
void UpdateRegeneration(GameObject* player, int32_t frame, int32_t moveState);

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
