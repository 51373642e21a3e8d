/*
 * Maps each scene's result to the next scene and each scene number to its run function, both as
 * constant tables. NextScene scans the rows in order and returns the first whose scene and result
 * match, or kSceneRunning when none does; GetSceneRunFunction indexes by scene number and returns
 * null past the end.
 */
#include <array>

#include "game/scenes/scene_dispatcher.h"

namespace {

struct SceneChange {
    uint32_t scene;
    int32_t result;
    int32_t next;
};

// Nothing leads to the lobbies (4, 5) or the config menu (12): they are reached only by a
// changed start scene.
constexpr std::array<SceneChange, 24> kSceneChanges = { {
    { kSceneOpening, 0, kSceneTitle }, { kSceneTitle, 0, kSceneLogin }, { kSceneTitle, 1, kSceneNewChar },
    { kSceneTitle, 2, kSceneKeyConfig }, { kSceneTitle, 3, kSceneQuit }, { kSceneTitle, 4, kSceneOpening },
    { kSceneNewChar, 1, kSceneTitle }, { kSceneLogin, 0, kSceneStageSelect }, { kSceneLogin, 1, kSceneTitle },
    { kSceneNetHost, 5, kSceneTitle }, { kSceneNetClient, 5, kSceneLogin }, { kSceneStageSelect, 0, kSceneField },
    { kSceneStageSelect, 1, kSceneSaveMenu }, { kSceneStageSelect, 2, kSceneEnding },
    { kSceneSaveMenu, 0, kSceneStageSelect }, { kSceneSaveMenu, 1, kSceneTitle }, { kSceneField, 0, kSceneTitle },
    { kSceneField, 1, kSceneEnding }, { kSceneField, 2, kSceneStageSelect }, { kSceneEnding, 0, kSceneTitle },
    { kSceneKeyConfig, 2, kSceneTitle }, { kSceneConfigMenu, 1, kSceneKeyConfig }, { kSceneConfigMenu, 2, kSceneTitle },
    { kSceneNone, kSceneRunning, kSceneRunning }, // scene 6 has no run function and no result
} };

// Indexed by scene number, so the order must match the scene constants; slot 6 is null and the
// dispatcher skips it.
constexpr std::array<SceneRunFunction, kSceneCount> kRunFunctions = {
    RunOpening,
    RunTitleScene,
    RunNewCharScene,
    RunLoginScene,
    RunNetHostScene,
    RunNetClientScene,
    nullptr,
    RunStageSelect,
    RunSaveMenu,
    FieldScene,
    RunEnding,
    RunKeyConfig,
    RunConfigMenu,
};

} // namespace

int32_t NextScene(uint32_t scene, int32_t result)
{
    for (const SceneChange& change : kSceneChanges)
        if (change.scene == scene && change.result == result)
            return change.next;
    // Example: the title with result 3 finds kSceneQuit; the opening with result 2 finds no row
    // and stays.
    return kSceneRunning;
}

SceneRunFunction GetSceneRunFunction(uint32_t scene)
{
    return scene < kRunFunctions.size() ? kRunFunctions[scene] : nullptr;
}
