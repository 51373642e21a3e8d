#pragma once
#include <cstdint>

// Scene 12, the config menu: the player-killing switch, the key configuration and the way back
// to the title. The switch toggles in place; the other two entries end the scene with their
// number as the result.

inline constexpr uint8_t kConfigMenuRunning = 255;
inline constexpr int32_t kConfigMenuEntries = 3;

// Results, as the dispatcher maps them.
inline constexpr int32_t kConfigMenuKeyConfig = 1;
inline constexpr int32_t kConfigMenuExit = 2;

extern int32_t ConfigMenuCursor;

// The switch's label: ON while players can hurt one another.
const char* PlayerKillLabel(int32_t value);

int32_t RunConfigMenu();

// Back to the program's start (tests).
void ResetConfigMenu();
