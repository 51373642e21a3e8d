#pragma once
#include <cstdint>

// Scene 3, the file select: up to four players, each on his own pad, join with OK, choose one of
// the loaded save characters with left and right and confirm it; two players never hold the same
// character or two characters of one name. When every joined player has confirmed, player 0 goes
// on (result 0, the stage select) or back (result 1, the title). Leaving fixes the party: the
// player count, each player's character and picture variant, and the quest state of every stage
// as the furthest any member has come.

inline constexpr uint8_t kLoginDone = 4; // ScenePhase at which the scene releases
inline constexpr int32_t kLoginGoOn = 0;
inline constexpr int32_t kLoginBack = 1;
inline constexpr int32_t kLoginLeaveFrames = 60;

int32_t RunLoginScene();

// Release's work on the party, on its own for tests: the player count, the merged quest states
// and the picture variants from the chosen save characters.
void FixLoginParty();
