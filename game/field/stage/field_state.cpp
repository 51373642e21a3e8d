/*
 * Holds the field scene's global state and returns it to its start-up values. ResetFieldState is
 * the full reset. It ends by calling ForgetLoadedField, which alone sets LastLoadedStage back to
 * -1 and clears the music name. Either call therefore makes the next field load treat its stage as
 * new.
 */
#include "game/field/stage/field_state.h"

#include <algorithm>

int32_t FieldSubState = kFieldSetUp;
uint32_t FieldSubStateTimer = 0;
int32_t FieldResult = -1;
int32_t CurrentStage = 0;
int32_t CurrentQuest = 0;
int32_t CurrentField = 0;
int32_t CurrentQuestState = 0;
int32_t QuestCounter = 0;
uint32_t ClearTime = 0;
int32_t AllClearFlag = 0;
int32_t ExpTableTripled = 0;
int32_t PlayerKillSwitch = 0;

std::array<int32_t, kQuestStageCount> QuestState {};
std::array<std::array<std::array<uint8_t, kFieldCount>, kQuestCount>, kStageCount> FieldCleared {};
std::array<std::array<std::array<int32_t, kFieldCount>, kQuestCount>, kStageCount> IntroShown {};
int32_t PreviousQuest = 0;
int32_t PreviousField = 0;
// Starts at -1 rather than 0, because 0 is a real stage: the town.
int32_t LastLoadedStage = -1;
int32_t LastLoadedQuest = 0;
int32_t LastLoadedField = 0;
int32_t MapWidthTiles = 0;
int32_t MapHeightTiles = 0;
int32_t CameraX = 0;
int32_t CameraY = 0;
int32_t CameraTargetX = 0;
int32_t CameraTargetY = 0;
CSheet* FieldPicture = nullptr;
CSheet* BackLoopPicture = nullptr;
std::array<char, 260> CurrentMusicName {};
std::array<uint8_t, kPartySlots> LeftEndAsked {};

void ForgetLoadedField()
{
    LastLoadedStage = -1;
    CurrentMusicName.fill(0);
}

void ResetFieldState()
{
    FieldSubState = kFieldSetUp;
    FieldSubStateTimer = 0;
    FieldResult = -1;
    CurrentStage = CurrentQuest = CurrentField = 0;
    CurrentQuestState = QuestCounter = 0;
    ClearTime = 0;
    AllClearFlag = 0;
    ExpTableTripled = 0;
    PlayerKillSwitch = 0;
    QuestState = {};
    FieldCleared = {};
    IntroShown = {};
    PreviousQuest = PreviousField = 0;
    LastLoadedQuest = LastLoadedField = 0;
    MapWidthTiles = MapHeightTiles = 0;
    CameraX = CameraY = CameraTargetX = CameraTargetY = 0;
    FieldPicture = nullptr;
    BackLoopPicture = nullptr;
    LeftEndAsked = {};
    ForgetLoadedField();
}

int32_t ClampCameraTargetX(int32_t x)
{
    constexpr int32_t kViewCentreX = kScreenWidth / 2;
    // The upper bound is applied last, so it wins when the two bounds cross. A 40-tile map gives
    // 320 to 960 (x 100 → 320, x 2000 → 960). A map narrower than 20 tiles gives (width - 10) * 32
    // for every x.
    return std::min(std::max(x, kViewCentreX), (MapWidthTiles - 10) * kTileSize);
}
