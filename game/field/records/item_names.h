#pragma once
#include <cstdint>

// The display name of an item (Shift-JIS), or "" for an item the game does not know.
const char* ItemName(int32_t kind, int32_t id);
