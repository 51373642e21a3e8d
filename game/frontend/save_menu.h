#pragma once
#include <cstdint>

// Scene 8, the save menu offered after a quest: save the party, back to the stage select, or
// back to the title. Saving asks once more (OK / cancel).

inline constexpr uint8_t kSaveMenuChoosing = 0;
inline constexpr uint8_t kSaveMenuConfirm = 3;
inline constexpr uint8_t kSaveMenuDone = 4;

inline constexpr int32_t kSaveMenuEntries = 3; // save, stage select, title

// Results, as the dispatcher maps them.
inline constexpr int32_t kSaveMenuToStageSelect = 0;
inline constexpr int32_t kSaveMenuToTitle = 1;

int32_t RunSaveMenu();
