#pragma once
#include <cstdint>

// Where a character card (the file select's and the new-character scene's) and the new-character
// points page put their numbers, relative to the picture they are drawn over. The card's art is
// lettered around these places, so they live apart from the drawing code.

// Card rows: the digits are centred on rows 13 pixels apart from 13 below the card's top.
inline constexpr int32_t kCardFirstRow = 13;
inline constexpr int32_t kCardRowPitch = 13;
// The pen of the first of a number's ten digit places (a column's digits end at the right).
inline constexpr int32_t kCardLevelColumn = 73; // level, maximum HP, maximum SP, experience
inline constexpr int32_t kCardStatColumn = 114; // Str, Vit, Agi, Int, Dex, Luk
inline constexpr int32_t kCardCostColumn = 140; // the cost of the next raise of each stat
inline constexpr int32_t kCardCombatColumn = 220; // attack, defence, magic attack and defence, critical, speed
inline constexpr int32_t kCardDigitPlaces = 10;
inline constexpr int32_t kCardDigitSpacing = -4;

// The x of the centre of a column's last digit, for digit cells `cell_w` wide.
constexpr int32_t CardLastDigitX(int32_t column, int32_t cell_w)
{
    return column + (kCardDigitPlaces - 1) * (cell_w + kCardDigitSpacing);
}

// The points page of the new-character scene, drawn at (150, 61): each stat's row of text (its
// raise cost, then its value, in size 20 from the row's top-left) 32 pixels apart, and the points
// left in a row of their own.
inline constexpr int32_t kPointsPageX = 150, kPointsPageY = 61;
inline constexpr int32_t kPointsRowX = 250, kPointsFirstRowY = 95, kPointsRowPitch = 32;
inline constexpr int32_t kPointsLeftX = 350, kPointsLeftY = 285;
inline constexpr int32_t kPointsTextSize = 20;
// The page's last entry (done) has no row: its cursor stands here, below the stats.
inline constexpr int32_t kPointsDoneX = 238, kPointsDoneY = 316;
