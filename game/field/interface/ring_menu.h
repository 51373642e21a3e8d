#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/field/records/game_object.h"
#include "game/field/records/ring_menu_state.h"

// The in-field ring menu: categories 1 top, 2 skills, 3 status page, 4 equipment, 5 items,
// 6 weapons, 7 armour, 8 accessories.
inline constexpr int32_t kRingClosed = 0;
inline constexpr int32_t kRingTop = 1;
inline constexpr int32_t kRingSkills = 2;
inline constexpr int32_t kRingStatus = 3;
inline constexpr int32_t kRingEquipment = 4;
inline constexpr int32_t kRingItems = 5;
inline constexpr int32_t kRingWeapons = 6;
inline constexpr int32_t kRingArmour = 7;
inline constexpr int32_t kRingAccessories = 8;
static_assert(kRingAccessories + 1 == kRingCategoryCount);

// Which of RingCursors' four values a category moves.
inline constexpr size_t kTopCursor = 0;
inline constexpr size_t kSkillCursor = 1;
inline constexpr size_t kItemCursor = 2;
inline constexpr size_t kStatusCursor = 3;

struct RingEntry {
    int32_t icon = 0; // 0 ends the list
    int32_t opens = 0;
    int32_t back = 0;
};
inline constexpr int32_t kRingRows = 6; // categories 0..5 have rows
inline constexpr int32_t kRingEntries = 6;
using RingRows = std::array<std::array<RingEntry, kRingEntries>, kRingRows>;
extern const std::array<RingRows, kJobCount> RingTable;

struct RingIcon {
    const char* text;
    uint32_t cell; // of "ring_icon.bmp"
};
extern const std::array<RingIcon, 32> RingIcons;

// The SP shown beside each skill slot, by job. The ring keeps its own table: it agrees with what a
// slot charges (SkillSlotCost) for every job but the novice, whose ring shows no cost although
// its two skills are charged.
extern const std::array<std::array<int32_t, 6>, kJobCount> SkillSPCost;

void OpenRingCategory(RingMenuState* state, int32_t category, int32_t job, GameObject* object);
// The frame's menu input of a player.
void UpdateRingMenu(RingMenuState* state, GameObject* object);
void DrawRingMenus();
void DrawRingMenu(RingMenuState* state, int32_t x, int32_t y, int32_t type, GameObject* object);

// The points a raise of a stat costs now: one more for every ten the stat has beyond its
// temporary change.
int32_t StatRaiseCost(int32_t base, int32_t change);
