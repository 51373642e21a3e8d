/*
 * Defines the current stage, which starts in the town, and each stage's quest state.
 */
#include "game/field/quest_state.h"

int32_t CurrentStage = kStageTown;
std::array<int32_t, kQuestStageCount> QuestState {};
