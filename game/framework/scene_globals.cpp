#include "game/framework/scene_globals.h"

uint32_t CurrentScene = kSceneOpening;
int32_t SceneFrameCounter = 0;

uint8_t OptionOverlayHoldsInput = 0;
uint8_t SceneInitialized = 0;
uint8_t ScenePhase = 0;
int32_t SceneTimer = 0;
int32_t SceneCursor = 0;
int32_t SceneResult = kSceneRunning;
std::array<CellImage, kSceneSpriteCount> SceneSprites;
