#pragma once
#include <cstdint>

struct GameObject;

// Each target keeps the swings that already hit it, so that one swing hits a target once.

// The identifier a swing of this attacker leaves in its targets' hit lists.
uint32_t HitIdentifier(const GameObject* attacker);
// Lets the attacker's next swing hit its targets again: the enemies' lists for a player-side
// attacker (type below 22), else the players'.
void ClearHitsBy(GameObject* attacker, int32_t attackerType);
// Takes a dying object's identifier off every hit list, so that the next object made in its pool
// record is not taken for it.
void ForgetHitsBy(const GameObject* attacker);
