#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/framework/cell_image.h"
#include "game/framework/text_writer.h"

// The state every scene shares. One set exists, owned by whichever scene runs: a scene takes it
// over in its initialisation and hands it back in its release.

// Scene numbers. Only the dispatcher changes CurrentScene.
enum SceneNumber : uint32_t {
    kSceneOpening = 0,
    kSceneTitle = 1,
    kSceneNewChar = 2,
    kSceneLogin = 3,
    kSceneNetHost = 4,
    kSceneNetClient = 5,
    kSceneNone = 6, // a frame here runs nothing
    kSceneStageSelect = 7,
    kSceneSaveMenu = 8,
    kSceneField = 9,
    kSceneEnding = 10,
    kSceneKeyConfig = 11,
    kSceneConfigMenu = 12,
};
inline constexpr uint32_t kSceneCount = 13;

// Scenes in which Escape is the cancel button (new character, file select, save menu): there it
// only cancels; in every other scene it asks whether to quit the game.
bool SceneTakesEscapeAsCancel(uint32_t scene);

// A scene's result while it keeps running.
inline constexpr int32_t kSceneRunning = -1;

inline constexpr size_t kSceneSpriteCount = 10;

extern uint32_t CurrentScene;
// Counted up by the dispatcher at the end of every frame; scenes reset it when they start and
// use it as their clock.
extern int32_t SceneFrameCounter;

// Set by the dispatcher before the scene runs: the option overlay is not closed and reads pad 0,
// so the menus beneath it take no pad input.
extern uint8_t OptionOverlayHoldsInput;

extern uint8_t SceneInitialized; // 0 until the scene's initialisation ran; its release clears it
extern uint8_t ScenePhase; // the scene's own phase; each scene has a value at which it releases
extern int32_t SceneTimer; // frames the scene counts itself
extern int32_t SceneCursor; // the scene's selection or sub-state
extern int32_t SceneResult; // kSceneRunning while the scene runs, else its result
// Pictures of the running scene. Their textures belong to the engine's texture manager, so a
// release leaves them and the next scene's loads replace them.
extern std::array<CellImage, kSceneSpriteCount> SceneSprites;
