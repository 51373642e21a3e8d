#pragma once
#include <array>
#include <cstdint>

struct GameObject;

// The in-field ring menu of one player, kept inside its GameObject (and so in the save file).
struct RingMenuState {
    int32_t angle = 0; // 0..255
    int32_t reserved = 0;
    int32_t openTime = 0;
    int32_t reserved2 = 0;
    int32_t entryCount = 0;
    int32_t cursor = 0;
    int32_t category = 0; // 0 closed
    int32_t selectedSkillNumber = 0; // selected skill id mod 32
};

// Categories 0 (closed) to 8 (the accessory list); see ring_menu.h.
inline constexpr int32_t kRingCategoryCount = 9;

// Per party slot: the cursors of the top ring, the skill ring, the item ring and the status
// page, kept across openings.
extern std::array<std::array<int32_t, 4>, 4> RingCursors;

// Closes the menu and takes the selected skill from the object's status record.
void InitRingMenu(RingMenuState* state, int32_t type, const GameObject* object);

struct CharStatus;
// The ring menu's status page of an object: its stats with their raise costs, the combat values
// and the points left; a null status means the object's own record.
void DrawStatusPage(int32_t x, int32_t y, GameObject* object, CharStatus* status);
