#pragma once
#include <cstdint>

#include "game/field/interface/outline_lines.h"

struct GameObject;

// The per-frame draw of the field's objects: every active pool record in depth order with its
// shadow, its sprite cell, gauges, combo text, speech bubble and charge numbers, and its body
// outlines while the hit-box switch is on.
void DrawFieldObjects();

// Depth order, nearer the back first; records at one depth keep pool order, so a frame never
// depends on how the sort met them. 0 only for a record compared with itself.
int32_t CompareDepth(const GameObject* a, const GameObject* b);

// While an acolyte chooses a target: the player's pointer and the cursors of the acolytes whose
// target it is (mask bit i for party slot i).
void DrawTargetCursors(const GameObject* player, uint32_t mask);
