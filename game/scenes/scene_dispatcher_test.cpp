/*
 * Checks the scene table's rows and run functions, then drives whole dispatcher frames through
 * scripted input: the music key in any scene, frame counting with no scene, the opening as start
 * scene, the host lobby's muted run and the title menu ignoring pad 0 while the option overlay is
 * open. SceneTestFrame resets the dispatcher and overlay around each test, so every one begins in
 * the opening.
 */
#include "game/scenes/scene_dispatcher.h"

#include <gtest/gtest.h>

#include "game/framework/bgm.h"
#include "game/frontend/net_lobby_scene.h"
#include "game/frontend/net_session.h"
#include "game/scenes/scene_test_frame.h"

namespace {

TEST(SceneTable, ResultsLeadToTheirScenesAndEverythingElseKeepsTheScene)
{
    struct Case {
        uint32_t scene;
        int32_t result;
        int32_t next;
    };
    // Each case is either a row of the table or a pair it lacks, which must give kSceneRunning; 13
    // lies past the last scene.
    const Case cases[] = {
        { kSceneOpening, 0, kSceneTitle },
        { kSceneOpening, 2, kSceneRunning }, // no row: the scene stays
        { kSceneOpening, kSceneRunning, kSceneRunning },
        { kSceneTitle, 0, kSceneLogin },
        { kSceneTitle, 1, kSceneNewChar },
        { kSceneTitle, 2, kSceneKeyConfig },
        { kSceneTitle, 3, kSceneQuit },
        { kSceneTitle, 4, kSceneOpening },
        { kSceneTitle, 5, kSceneRunning },
        { kSceneNewChar, 1, kSceneTitle },
        { kSceneNewChar, 0, kSceneRunning },
        { kSceneLogin, 0, kSceneStageSelect },
        { kSceneLogin, 1, kSceneTitle },
        { kSceneNetHost, 5, kSceneTitle },
        { kSceneNetClient, 5, kSceneLogin },
        { kSceneNone, 0, kSceneRunning },
        { kSceneStageSelect, 0, kSceneField },
        { kSceneStageSelect, 1, kSceneSaveMenu },
        { kSceneStageSelect, 2, kSceneEnding },
        { kSceneSaveMenu, 0, kSceneStageSelect },
        { kSceneSaveMenu, 1, kSceneTitle },
        { kSceneField, 0, kSceneTitle },
        { kSceneField, 1, kSceneEnding },
        { kSceneField, 2, kSceneStageSelect },
        { kSceneEnding, 0, kSceneTitle },
        { kSceneKeyConfig, 2, kSceneTitle },
        { kSceneKeyConfig, 0, kSceneRunning },
        { kSceneConfigMenu, 1, kSceneKeyConfig },
        { kSceneConfigMenu, 2, kSceneTitle },
        { 13, 0, kSceneRunning },
    };
    // The streamed scene and result name any failing case.
    for (const Case& c : cases)
        EXPECT_EQ(NextScene(c.scene, c.result), c.next) << "scene " << c.scene << " result " << c.result;

    EXPECT_EQ(GetSceneRunFunction(kSceneNone), nullptr);
    EXPECT_EQ(GetSceneRunFunction(13), nullptr);
    EXPECT_EQ(GetSceneRunFunction(kSceneKeyConfig), &RunKeyConfig);
}

using SceneDispatcherTest = SceneTestFrame;

TEST_F(SceneDispatcherTest, MusicKeyTogglesTheFlagInAnyScene)
{
    namespace in = plat::input;
    Bgm::Reset();
    ASSERT_TRUE(Bgm::MusicFlag());
    // Key configuration and scene 6 both toggle, so the key works whether or not a scene runs.
    for (const uint32_t scene : { uint32_t { kSceneKeyConfig }, uint32_t { kSceneNone } }) {
        CurrentScene = scene;
        in::set_key(DIK_4, true);
        GameFrame();
        EXPECT_FALSE(Bgm::MusicFlag()) << scene;
        // Held down, it does nothing more.
        GameFrame();
        EXPECT_FALSE(Bgm::MusicFlag()) << scene;
        in::set_key(DIK_4, false);
        // Released for a frame so the next press counts as a new push.
        GameFrame();
        in::set_key(DIK_4, true);
        GameFrame();
        EXPECT_TRUE(Bgm::MusicFlag()) << scene;
        in::set_key(DIK_4, false);
        GameFrame();
    }
    Bgm::Reset();
}

TEST_F(SceneDispatcherTest, FramesCountAndSceneSixRunsNothing)
{
    CurrentScene = kSceneNone;
    GameFrames(5);
    EXPECT_EQ(SceneFrameCounter, 5);
    EXPECT_EQ(CurrentScene, kSceneNone);
    // No run function means no initialisation either.
    EXPECT_EQ(SceneInitialized, 0);
}

TEST_F(SceneDispatcherTest, TheGameStartsInTheOpeningAndStaysThereWithoutInput)
{
    EXPECT_EQ(CurrentScene, kSceneOpening);
    GameFrames(5);
    EXPECT_EQ(CurrentScene, kSceneOpening);
    // The opening initialised on its first frame, and its results without input have no row, so it
    // stays.
    EXPECT_EQ(SceneInitialized, 1);
}

// The host lobby switches the music off before it runs, and stays: nothing ends it.
TEST_F(SceneDispatcherTest, TheHostLobbyRunsWithoutMusicAndNeverEnds)
{
    Bgm::Reset();
    SceneInitialized = 0;
    NetLobbyHostPort = 0;
    CurrentScene = kSceneNetHost;
    GameFrames(2);
    // The dispatcher clears the music flag before each lobby frame.
    EXPECT_FALSE(Bgm::MusicFlag());
    EXPECT_EQ(CurrentScene, kSceneNetHost);
    // The lobby became host; the session is stopped so it does not outlive the test.
    EXPECT_TRUE(GetNetSession().IsHost());
    GetNetSession().Stop();
    // Restored so later tests see the usual lobby port.
    NetLobbyHostPort = kLobbyPort;
    Bgm::Reset();
}

TEST_F(SceneDispatcherTest, WhileTheOverlayIsOpenTheTitleMenuIgnoresPadZero)
{
    namespace in = plat::input;
    CurrentScene = kSceneTitle;
    GameFrames(5);
    Press(DIK_Z); // the pictures snap into place: the menu
    ASSERT_EQ(ScenePhase, 2);
    Press(DIK_F1);
    // Three frames after F1 the overlay is open and the dispatcher holds back the scene's input.
    EXPECT_EQ(OptionOverlayHoldsInput, 1);
    // Down changes the overlay's row, not the title's cursor; OK chooses nothing.
    Press(DIK_DOWN);
    Press(DIK_RETURN);
    // Return while held leaves the title in its menu phase.
    EXPECT_EQ(ScenePhase, 2);
    EXPECT_EQ(GetOptionOverlay().cursor, 1);
    Press(DIK_F1);
    GameFrames(2);
    // After closing and two more frames the hold is released, and Return then advances the title.
    EXPECT_EQ(OptionOverlayHoldsInput, 0);
    Press(DIK_RETURN);
    EXPECT_EQ(ScenePhase, 3);
}

} // namespace
