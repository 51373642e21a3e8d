#pragma once
#include <cstdint>

#include "game/framework/scene_globals.h"

// The scene dispatcher: once a frame (WindowConfig::UpdateScene, between the device's scene begin
// and end) it runs the current scene, switches scenes by the scene's result, handles the music
// key, runs the option overlay over every scene and counts the frame.
//
// Every scene's run function follows one protocol: initialise when SceneInitialized is 0, update,
// draw, Bgm::Play(1) to keep the music looping, release when its phase reaches its terminal value,
// and return SceneResult (kSceneRunning while it goes on).

using SceneRunFunction = int32_t (*)();

int32_t RunOpening();
int32_t RunTitleScene();
int32_t RunNewCharScene();
int32_t RunLoginScene();
int32_t RunNetHostScene();
int32_t RunNetClientScene();
int32_t RunStageSelect();
int32_t RunSaveMenu();
int32_t FieldScene();
int32_t RunEnding();
int32_t RunKeyConfig();
int32_t RunConfigMenu();

// The run function of a scene number; null for scene 6 and numbers past the table.
SceneRunFunction GetSceneRunFunction(uint32_t scene);

// The title's result that ends the game.
inline constexpr int32_t kSceneQuit = -2;
// The scene a result leads to: a scene number, kSceneQuit, or kSceneRunning when the result has
// no row (the scene stays, and so does -1).
int32_t NextScene(uint32_t scene, int32_t result);

// Releases the data the game keeps for the whole run (the title's quit result does this before
// the quit).
void ReleaseGameData();

// Back to the state before the first frame (tests run the game many times in one process).
void ResetSceneDispatcher();
