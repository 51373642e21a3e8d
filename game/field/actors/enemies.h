#pragma once
#include <cstdint>

#include "game/field/records/game_object.h"

// The live enemies, NPCs, breakables and treasure of a field (EnemyObjects) and what runs them.

// Takes the first enemy slot the pool can fill; null when the table or the pool is full.
GameObject* SpawnEnemy(int32_t type, int32_t x, int32_t height, int32_t depth, int32_t facing, int32_t pad);
// One play frame of every object of the table; slots of objects that died are freed.
void UpdateEnemies();
// One object's frame: its behaviour, then timers, animation, movement and attack windows.
void EnemyUpdate(GameObject* object);
// The party slot an enemy acts against: the nearest player who can be fought, else slot 0.
void ChooseTarget(int32_t* index, const GameObject* object);

// The behaviour routines.
void UpdateHopper(GameObject* object);
void UpdateStill(GameObject* object);
void UpdateShooter(GameObject* object);
void UpdateWalker(GameObject* object);
void UpdateSlowWalker(GameObject* object);
void UpdateTurret(GameObject* object);
void UpdateRoot(GameObject* object);
void UpdateCharger(GameObject* object);
void UpdateJumper(GameObject* object);
void UpdateSmallHopper(GameObject* object);
void UpdateBurrower(GameObject* object);
void UpdateDiver(GameObject* object);
void UpdateFlyer(GameObject* object);
void UpdateFloater(GameObject* object);
