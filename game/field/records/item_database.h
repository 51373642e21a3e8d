#pragma once
#include <cstdint>
#include <vector>

#include "game/field/records/item_record.h"

// The item lists in the order they are built. The records they point to are fixed for the
// whole run, so a cached pointer never dangles, even across a rebuild or after release.
extern std::vector<const ItemRecord*> WeaponList; // 48
extern std::vector<const ItemRecord*> ArmourList; // 8
extern std::vector<const ItemRecord*> AccessoryList; // 9
extern std::vector<const ItemRecord*> ConsumableList; // 4

// Builds the four lists (at game-data loading). Building again starts the lists afresh.
bool BuildItemDatabase();
// Empties the four lists (at quit).
void ReleaseItemData();

// The first record of the kind's list with that id; null for an unknown id, a kind outside
// 0..3 or before the lists are built.
const ItemRecord* FindItem(int32_t id, int32_t kind);

// Whether the game has an item of that kind and id, whether or not the lists are built yet.
bool IsKnownItem(int32_t kind, int32_t id);

// The item a new character of the job starts with: weapon, armour or accessory; -1 otherwise.
int32_t GetStartingEquipment(int32_t job, int32_t kind);
