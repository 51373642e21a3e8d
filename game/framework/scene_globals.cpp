#include "game/framework/scene_globals.h"

#include <algorithm>

uint32_t CurrentScene = kSceneOpening;
int32_t SceneFrameCounter = 0;

uint8_t OptionOverlayHoldsInput = 0;
uint8_t SceneInitialized = 0;
uint8_t ScenePhase = 0;
int32_t SceneTimer = 0;
int32_t SceneCursor = 0;
int32_t SceneResult = kSceneRunning;
std::array<CellImage, kSceneSpriteCount> SceneSprites;

bool SceneTakesEscapeAsCancel(uint32_t scene)
{
    // A quit question over these scenes would answer the same key press twice.
    constexpr std::array<uint32_t, 3> kCancelScenes = { kSceneNewChar, kSceneLogin, kSceneSaveMenu };
    return std::find(kCancelScenes.begin(), kCancelScenes.end(), scene) != kCancelScenes.end();
}
