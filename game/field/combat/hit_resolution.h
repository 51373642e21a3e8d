#pragma once
#include <cstdint>

#include "game/field/records/game_object.h"

// Every attack of the field ends here: players' attack cells, enemies' attack windows, shots and
// pick-up collection. The attack box is given relative to the attacker (forward is mirrored by
// its facing); each target is hit at most once until the attacker's hit list is cleared.
void ResolveHit(GameObject* attacker, int32_t forward, int32_t depthOffset, int32_t halfWidth, int32_t halfHeight,
    int32_t halfDepth, int32_t mulNum, int32_t mulDen, float knockForward, float knockUp);

// Damage of one hit before guard and the attack's multiplier. kind 0 is a weapon hit, 10 and 13
// the charged magic shots scaled by power; a shot uses its shooter's stats.
float ComputeDamage(GameObject* attacker, GameObject* target, int32_t* critical, int32_t kind, int32_t power);

// Gains one level when the experience reaches need (below the cap of 60); 1 when it did.
int32_t LevelUp(StatBlock* stats, int32_t need, int32_t job, GameObject* owner);
// The levels a player's experience now pays for, with the level-up sound and sparkle on the
// first.
void LevelUpByExp(GameObject* player);

// A player's HP and SP coming back over time, faster while resting.
void UpdateRegeneration(GameObject* player, int32_t frame, int32_t moveState);

inline constexpr int32_t kLevelCap = 60;
