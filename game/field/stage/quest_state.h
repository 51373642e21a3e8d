#pragma once
#include <cstdint>

// Writes a stage's quest state into the global table and into every party member (the save
// characters while the stage select runs, else the player objects). Lowering is allowed.
int32_t SetQuestState(int32_t stage, int32_t state);
