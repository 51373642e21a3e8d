#pragma once
#include <array>
#include <cstdint>

// The quest board's layout: where each stage lies on the map (at zoom 1, in screen pixels: the
// map picture is drawn at (-320, -240)) and which stage each direction leads to. A header of
// plain tables, so that the sample map picture is drawn from the very graph the board walks.

inline constexpr int32_t kBoardStageCount = 9; // the town (0) and the eight quest stages

struct BoardPoint {
    int32_t x, y;
};

// Stage reached by up, down, left, right; -1 for none.
inline constexpr std::array<std::array<int8_t, 4>, kBoardStageCount> kBoardStageGraph = { {
    { 6, 1, 1, -1 },
    { 0, 2, -1, 0 },
    { 1, 3, 4, 3 },
    { 2, -1, 2, -1 },
    { -1, -1, 5, 2 },
    { -1, -1, -1, 4 },
    { 7, 0, 7, -1 },
    { 8, 6, -1, 8 },
    { -1, 7, 7, -1 },
} };

inline constexpr std::array<BoardPoint, kBoardStageCount> kBoardStagePositions = { {
    { 457, 222 },
    { 400, 287 },
    { 440, 367 },
    { 490, 423 },
    { 292, 375 },
    { 111, 400 },
    { 460, 170 },
    { 370, 105 },
    { 600, 80 },
} };

// Where the map picture's top-left lies on the screen at zoom 1.
inline constexpr int32_t kBoardMapLeft = -320;
inline constexpr int32_t kBoardMapTop = -240;
