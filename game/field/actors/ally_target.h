#pragma once
#include <array>
#include <cstdint>

#include "game/field/records/object_tables.h"

struct GameObject;

// Where a slot's player is looking for the party member his support skill will reach: the point
// follows the chosen member and the pad's left and right pushes move it along the party.
struct AllySelectionPoint {
    int32_t x = 0;
    int32_t depth = 0;
};
extern std::array<AllySelectionPoint, kPartySlots> AllySelectionPoints;
// Every slot's point back to the field's origin; the next support skill sets it anew.
void ResetAllySelection();

// Moves AllyTarget of p's slot with p's pad: a push picks the nearest living member in range on
// the pushed side of the point (the earlier slot on a tie); a point that has drifted out of range
// is pulled back to the nearest member on p's side of it. The point then lies on the target.
void ChooseAllyTarget(GameObject* p, int32_t* pointX, int32_t* pointDepth, int32_t rangeX, int32_t rangeDepth);
