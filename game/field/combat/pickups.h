#pragma once
#include <array>
#include <cstdint>

#include "game/field/records/game_object.h"

// What a kill leaves on the ground: potions, quest tokens, job equipment and coins. They fly out
// of the enemy, bounce, settle, and are collected by touch once they have lain for half a second.

inline constexpr int32_t kMoneyKinds = 10;
// What each coin type 1200.. is worth.
inline constexpr std::array<int32_t, kMoneyKinds> MoneyValues = { 1, 5, 10, 20, 50, 100, 500, 1000, 5000, 10000 };

// A pick-up in the first free entry of PickupObjects, or null when the table or pool is full.
GameObject* SpawnPickup(
    int32_t type, int32_t x, int32_t height, int32_t depth, int32_t vx, int32_t vheight, int32_t facing, int32_t pad);
// Once per play frame, after the enemies; an entry whose pick-up is gone becomes null.
void UpdatePickups();
void UpdatePickup(GameObject* p);
// Removes every pick-up (field set-up, field change).
void ClearPickups();
// The party members touching the pick-up take what it holds; from the hit resolution, with the
// pick-up's box.
void CollectPickup(GameObject* p, int32_t halfWidth, int32_t halfHeight, int32_t halfDepth);
