#pragma once
#include <array>

#include "game/field/records/object_tables.h"

struct GameObject;

// The acolyte: attacks and support skills charged by holding the buttons, a heal and two stat
// blessings for a party member, and a teleport out of trouble, even from a knock-down.
void UpdateAcolyte(GameObject* p);

// The member the running heal or blessing of each slot's acolyte will reach; null when none.
extern std::array<GameObject*, kPartySlots> AllyTarget;
