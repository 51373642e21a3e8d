#pragma once
#include <cstdint>

#include "game/field/interface/healing.h"
#include "game/field/records/animation_step.h"
#include "game/field/records/attack_cells.h"
#include "game/field/records/hit_list.h"

struct GameObject;

// Moving and animating the players of a field under their pads, and the small helpers the other
// field parts call on players.

// Once per play frame: the four party slots' players.
void UpdatePlayers();
void UpdatePlayer(GameObject* p);

// The hurt and knock-down sequence of a player (action 13), run by every job machine.
void UpdateHurt(GameObject* p);

// Movement steps of UpdatePlayer.
void StopWhenIdle(GameObject* p);
void ApplyWalkInput(GameObject* p);
void ApplyDashInput(GameObject* p);
void UpdateJumpAndFall(GameObject* p);
void StartAttack(GameObject* p);

// Whether the player's attacks repeat while their buttons are held.
bool HasAutoFire(const GameObject* p);

// The base stats lose the temporary changes (agi, luk, vit, int, str, dex) and the changes end.
void RestoreStatChanges(GameObject* object);
