#pragma once
#include <array>
#include <cstdint>

#include "game/field/stat_block.h"

// The stage being played and how far the party has come in each stage's quest.

// QuestState values of a stage.
inline constexpr int32_t kQuestCannotStart = 0;
inline constexpr int32_t kQuestCanStart = 1;
inline constexpr int32_t kQuestCleared = 5;

inline constexpr int32_t kStageTown = 0;
// Stages whose state the file select merges from the party's characters (0 the town, 1-8 quests,
// 9 unused but carried).
inline constexpr int kMergedQuestStages = 10;

extern int32_t CurrentStage;
// One state per stage for the whole party; every party member's stat block keeps a copy.
extern std::array<int32_t, kQuestStageCount> QuestState;
