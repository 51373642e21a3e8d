#pragma once
#include <cstdint>

#include "game/field/records/game_object.h"

// Drop rolls of a kill. chance is in thousandths; every thousand above the first buys a further
// roll, and the killer's chain of kills of one enemy type adds rolls and odds. A killer without a
// sprite set (nothing the party fired) drops nothing.
void DropRoll(GameObject* killer, GameObject* enemy, int32_t chance, int32_t itemType);
// The rolls of the enemy's type, ending with its money rolls; before the kill counts the chain.
void RollEnemyDrops(GameObject* enemy, GameObject* killer);
