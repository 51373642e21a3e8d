#pragma once
#include <array>
#include <cstdint>

// Scene 7, the quest board: a world map of the town and eight quest stages, the party walking
// between connected stages, an information panel for the stage under it. OK starts a stage's
// explanation the first time and enters its field on later visits, zooming into the stage. When
// the whole game is cleared it plays the all-clear talk, saves every player and leads to the
// ending.

inline constexpr uint8_t kStageSelectPrologue = 1;
inline constexpr uint8_t kStageSelectZoomed = 2;
inline constexpr uint8_t kStageSelectMap = 3;
inline constexpr uint8_t kStageSelectExplanation = 4;
inline constexpr uint8_t kStageSelectAllClear = 5;
inline constexpr uint8_t kStageSelectZoom = 6;
inline constexpr uint8_t kStageSelectDone = 8;

// Results, as the dispatcher maps them.
inline constexpr int32_t kStageSelectToField = 0;
inline constexpr int32_t kStageSelectToEnding = 2;

inline constexpr int32_t kBoardStages = 9;
inline constexpr int32_t kPanelHidden = -256;

// Directions in the order of the graph's columns, which is also the order of precedence when
// several are pushed together.
enum StageDirection : int32_t { kStageUp = 0, kStageDown = 1, kStageLeft = 2, kStageRight = 3 };

// The stage reached from `stage` by pushing the direction, -1 for none (also for a stage outside
// the board).
int32_t StageNeighbour(int32_t stage, int32_t direction);

struct StagePoint {
    int32_t x, y;
};
// Where the stage lies on the map at zoom 1; a stage outside the board gives the town's place.
StagePoint StagePosition(int32_t stage);

// The zoom into a chosen stage, counter frames in (30 = twice the size, the stage at the centre):
// where the map's centre lies, and where a point of the zoom-1 map goes.
StagePoint ZoomMapCentre(StagePoint chosen, int32_t counter);
StagePoint ZoomPoint(StagePoint chosen, StagePoint point, int32_t counter);

struct StageSelectState {
    int32_t x = 0; // where the party stands now
    int32_t y = 0;
    int32_t glideX = 0; // where the glide to the current stage began
    int32_t glideY = 0;
    int32_t facing = 0; // 1: the party faces left
    int32_t panelOffset = kPanelHidden; // -256 .. 0
    int32_t panelSpeed = 33;
    bool retrySave = false; // the save before the ending failed and the player asked to try again
};
extern StageSelectState StageSelect;

int32_t RunStageSelect();

// Back to the program's start (tests).
void ResetStageSelect();
