/*
 * Runs one game frame of the scene machinery: loads the sound effects on the first frame, lets the
 * option overlay start, runs the current scene's function and follows its result through the scene
 * table, then handles the music key and the overlay's update and draw. A scene change takes effect
 * on the next frame, and the title's quit result releases the long-lived data before quitting.
 */
#include "game/scenes/scene_dispatcher.h"

#include <ctime>

#include "engine/app/engine_api.h"
#include "game/field/interface/field_sprites.h"
#include "game/field/records/enemy_data.h"
#include "game/field/records/item_database.h"
#include "game/field/records/skill_names.h"
#include "game/framework/bgm.h"
#include "game/framework/game_callbacks.h"
#include "game/framework/key_config_table.h"
#include "game/framework/se_bank.h"
#include "game/framework/window_config.h"
#include "game/scenes/option_overlay.h"
#include "platform/rand/rand.h"

namespace {

// Cleared by ResetSceneDispatcher so a new run loads the sound effects again.
uint32_t g_firstFrameDone = 0;

// "4" above the letters switches the music off and on for the whole game.
void MusicKey()
{
    // Pushes only, so holding 4 toggles once.
    if (!ZoroInput_IsKeyPush(DIK_4))
        return;
    if (Bgm::MusicFlag()) {
        Bgm::SetMusicFlag(false);
        Bgm::Stop();
    } else {
        Bgm::SetMusicFlag(true);
        Bgm::Play(1);
    }
}

void RunCurrentScene()
{
    const SceneRunFunction run = GetSceneRunFunction(CurrentScene);
    if (run == nullptr)
        return;
    // The host lobby plays no music.
    if (CurrentScene == kSceneNetHost)
        Bgm::SetMusicFlag(false);
    // A result with no row gives kSceneRunning, and the scene stays.
    const int32_t next = NextScene(CurrentScene, run());
    if (next == kSceneQuit) {
        ReleaseGameData();
        QuitGame();
    } else if (next != kSceneRunning) {
        CurrentScene = static_cast<uint32_t>(next);
    }
}

} // namespace

void ReleaseGameData()
{
    ReleaseItemData();
    ClearSkillNames();
    ReleaseFieldSprites();
}

void ResetSceneDispatcher()
{
    g_firstFrameDone = 0;
    CurrentScene = kSceneOpening;
    SceneFrameCounter = 0;
    OptionOverlayHoldsInput = 0;
    SceneInitialized = 0;
    ScenePhase = 0;
    SceneTimer = 0;
    SceneCursor = 0;
    SceneResult = kSceneRunning;
}

void WindowConfig::UpdateScene()
{
    if (g_firstFrameDone == 0) {
        LoadSoundEffects();
        g_firstFrameDone = 1;
    }
    OptionOverlay& overlay = GetOptionOverlay();
    overlay.Init();
    // Taken from the state before this frame's Update, so on the frame F1 opens the overlay the
    // scene still gets its input.
    OptionOverlayHoldsInput = overlay.state != OptionOverlay::kClosed;
    RunCurrentScene();
    MusicKey();
    overlay.Update();
    overlay.Draw();
    SceneFrameCounter += 1;
}

bool WindowConfig::LoadGameData()
{
    plat::rand::srand(static_cast<uint32_t>(std::time(nullptr)));
    BuildItemDatabase();
    BuildSkillNames();
    // Only the enemy data's load decides the result; the other tables report nothing here.
    const bool enemiesLoaded = GetEnemyData().Load("Resource/Data/EnemyData.csv");
    // The players' bindings hold from the first scene on, not only once key configuration ran.
    LoadKeyConfig(&KeyConfig);
    ZoroInput_GetMouseData(&CurrentMouse);
    // Previous equals current, so the first frame's comparison sees no mouse change.
    PreviousMouse = CurrentMouse;
    return enemiesLoaded;
}
