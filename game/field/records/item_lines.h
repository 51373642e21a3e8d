#pragma once
#include <cstdint>

struct ItemRecord;

// The strength of a piece of equipment as the shop and the ring menu show it under its icon:
// "+ATK" or "+DEF" at (x, y) and one line per bonus above it.
void DrawItemLines(int32_t x, int32_t y, const ItemRecord& item);
