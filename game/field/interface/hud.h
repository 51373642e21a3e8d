#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct GameObject;

// Damage, healing and money amounts rising from objects, and the party's status panels.

struct NumberPopup {
    int32_t x = 0; // field pixels
    int32_t y = 0; // screen y
    int32_t vx = 0;
    int32_t vy = 0;
    int32_t value = 0;
    int32_t life = 0; // frames; 0 = free
    int32_t kind = 0; // digit set of the damage sheet; 5 = money
    int32_t floor = 0; // lowest y
    uint8_t digits = 0; // decimal digits of the value
};

inline constexpr size_t kPopupCount = 30;
inline constexpr int32_t kPopupMoney = 5;
extern std::array<NumberPopup, kPopupCount> PopupRing;
extern int32_t NextPopup; // the one overwritten next, 0..29

void ClearPopups();
// Adds a popup above the object, over the oldest one.
void SpawnPopup(const GameObject* object, int32_t value, int32_t kind);
// Moves and draws every popup; once a frame.
void UpdateDrawPopups();

// The four status panels; once a frame. They slide out of view while a conversation runs or the
// option overlay is open.
void DrawHud();

// The bar widths of a panel, in pixels: HP and SP out of 114, experience out of 147, and the
// experience share the panel prints in percent (0..1).
int32_t HudBarWidth(int32_t value, int32_t maximum, int32_t full);
float ExperienceShare(int32_t exp, int32_t level);
