#pragma once
#include <array>
#include <cstdint>

#include "game/framework/cell_image.h"

// Scene 10, the ending: on black the staff roll scrolls up over eight changing backgrounds, then
// a final picture waits for a button and the game goes back to the title. The music that plays
// on entry goes on.

inline constexpr uint8_t kEndingRoll = 1;
inline constexpr uint8_t kEndingFinal = 2;
inline constexpr uint8_t kEndingDone = 3;

inline constexpr int32_t kEndingRollLength = 3060; // counts
inline constexpr int32_t kEndingBackgrounds = 8;

struct EndingImages {
    CellImage finalPicture;
    std::array<CellImage, kEndingBackgrounds> backgrounds;
};
EndingImages& GetEndingImages();

extern int32_t EndingRollCounter;

// The background shown at a roll count.
int32_t EndingBackground(int32_t count);
// The screen y of roll line k at a roll count.
int32_t EndingLineY(int32_t line, int32_t count);

int32_t RunEnding();
