#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/field/records/object_tables.h"
#include "game/field/records/stat_block.h"

class CSheet;

// Sizes of the per-field tables: stages 0 (the town) to 8, up to five quests a stage, twenty
// fields a quest, ten exits a field.
inline constexpr int32_t kStageCount = 9;
inline constexpr int32_t kQuestCount = 5;
inline constexpr int32_t kFieldCount = 20;
inline constexpr int32_t kExitCount = 10;

inline constexpr int32_t kTileSize = 32;
inline constexpr int32_t kScreenWidth = 640;

// Where a stage's quest stands; the same value lives in every party member's stat block.
enum QuestStateValue : int32_t {
    kQuestLocked = 0,
    kQuestOpen = 1,
    kQuestExplained = 2,
    kQuestRunning = 3,
    kQuestAchieved = 4,
    kQuestCleared = 5,
};

// Sub-states of the field scene.
enum FieldSubStateValue : int32_t {
    kFieldSetUp = 0,
    kFieldPlay = 1,
    kFieldGameOver = 2,
    kFieldGameClear = 3,
    kFieldToStageSelect = 5,
    kFieldToTitle = 6,
    kFieldShop = 7,
    kFieldResult = 8,
    kFieldLeave = 100,
};

// ---- The field scene ---------------------------------------------------------------------------
extern int32_t FieldSubState;
extern uint32_t FieldSubStateTimer; // frames since the sub-state was last set
extern int32_t FieldResult; // what the scene returns; -1 while the field goes on
extern int32_t CurrentStage;
extern int32_t CurrentQuest;
extern int32_t CurrentField;
extern int32_t CurrentQuestState; // the state SetQuestState wrote last
extern int32_t QuestCounter; // progress towards the stage's quest target
// Frames played while the quest runs. It stops at its largest value rather than wrapping, and the
// rank reads it in signed arithmetic.
extern uint32_t ClearTime;
extern int32_t AllClearFlag; // the last quest stage has been opened: the stage select celebrates
extern int32_t ExpTableTripled;
// 1: players can hurt one another. Only the config menu changes it, so in play it stays 0.
extern int32_t PlayerKillSwitch;

// ---- Stages and fields -------------------------------------------------------------------------
// One state per stage; party members carry a copy in their stat blocks.
extern std::array<int32_t, kQuestStageCount> QuestState;
// A field cleared once stays open for the rest of the run.
extern std::array<std::array<std::array<uint8_t, kFieldCount>, kQuestCount>, kStageCount> FieldCleared;
extern std::array<std::array<std::array<int32_t, kFieldCount>, kQuestCount>, kStageCount> IntroShown;
extern int32_t PreviousQuest; // the field the party came from
extern int32_t PreviousField;
extern int32_t LastLoadedStage; // -1 when no field counts as loaded
extern int32_t LastLoadedQuest;
extern int32_t LastLoadedField;
extern int32_t MapWidthTiles;
extern int32_t MapHeightTiles;
extern int32_t CameraX; // top-left of the view in field pixels
extern int32_t CameraY;
extern int32_t CameraTargetX; // centre of interest
extern int32_t CameraTargetY;
extern CSheet* FieldPicture;
extern CSheet* BackLoopPicture;
extern std::array<char, 260> CurrentMusicName;
// By party slot: 1 once the first field's guide has asked the player, standing near the field's
// left end, whether to leave, until he walks away from the end. A player fighting at the end
// keeps walking into it, and would otherwise be asked again as soon as he had answered.
extern std::array<uint8_t, kPartySlots> LeftEndAsked;

// The camera target's x range for a map: 320 .. (width - 10 tiles), the lower bound winning.
int32_t ClampCameraTargetX(int32_t x);

// Makes the next LoadField treat its stage as new (stage-level state reset, quest state taken
// from the table) and load its music even when the name matches.
void ForgetLoadedField();

// Everything above back to its start-up value, dropping the picture handles without releasing
// them (the engine that owned them has stopped).
void ResetFieldState();
