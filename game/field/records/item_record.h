#pragma once
#include <cstdint>

// Kinds of items; the value also chooses the list an item is kept in.
enum ItemKind : int32_t {
    ItemKindWeapon = 0,
    ItemKindArmour = 1,
    ItemKindAccessory = 2,
    ItemKindConsumable = 3,
};

// One item of the database. Consumables carry zero in every combat and bonus field, so code
// that adds up equipment values may read any record safely.
struct ItemRecord {
    int32_t kind = 0;
    int32_t id = 0;
    const char* name = ""; // Shift-JIS, at most 34 bytes
    int32_t buy = 0;
    int32_t sell = 0;
    int32_t jobMask = 0; // bit j allows job j; -1 every job
    int32_t atk = 0;
    int32_t def = 0;
    int32_t matk = 0;
    int32_t mdef = 0;
    int32_t hpBonus = 0;
    int32_t spBonus = 0;
    int32_t strBonus = 0;
    int32_t agiBonus = 0;
    int32_t lukBonus = 0;
    int32_t vitBonus = 0;
    int32_t intBonus = 0;
    int32_t dexBonus = 0;
};
