#pragma once
#include <cstdint>

// Mouse button state codes of MouseData::left, right and middle.
inline constexpr uint32_t kMouseUp = 0;
inline constexpr uint32_t kMouseReleased = 1; // released this refresh
inline constexpr uint32_t kMousePressed = 2; // pressed this refresh
inline constexpr uint32_t kMouseHeld = 3;

// The mouse as of the last refresh, copied out by ZoroInput_GetMouseData.
struct MouseData {
    int32_t x; // client-area position of the main window
    int32_t y;
    int32_t wheel; // sum of every wheel delta since start, never reset (120 per notch)
    int32_t dx; // movement since the previous refresh
    int32_t dy;
    uint8_t leftDown;
    uint8_t rightDown;
    uint8_t middleDown;
    uint8_t leftDouble; // 1 when a double click arrived since the previous refresh
    uint8_t rightDouble;
    uint8_t middleDouble;
    uint32_t left; // kMouseUp .. kMouseHeld
    uint32_t right;
    uint32_t middle;
};
static_assert(sizeof(MouseData) == 40);
