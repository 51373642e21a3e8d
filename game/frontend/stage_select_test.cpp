/*
 * Tests the quest board through FrontEndTestFrame, which steps RunStageSelect as the running scene
 * and takes key presses through plat::input. Each test sets QuestState, CurrentStage and the party
 * globals before the first Step, since Init reads them on that frame and picks the opening phase
 * from the town's quest. They check the walk across the graph, direction precedence, the Ctrl and
 * overlay gates, what OK does by quest state, the zoom's frame count and geometry, the panel
 * slide, the glide arithmetic, the prologue's quest update, and the saves made before the ending,
 * including a failed save and its retry.
 */
#include "game/frontend/stage_select.h"

#include <gtest/gtest.h>

#include "game/field/records/character_file.h"
#include "game/framework/se_bank.h"
#include "game/frontend/front_end_test_frame.h"
#include "platform/os/os.h"

#include <fstream>

namespace {

namespace in = plat::input;

class StageSelectTest : public FrontEndTestFrame {
protected:
    void SetUp() override
    {
        FrontEndTestFrame::SetUp();
        Use(RunStageSelect);
        // The board is marked as the current scene while a test runs, and TearDown sets the
        // opening scene back for the tests that follow.
        CurrentScene = kSceneStageSelect;
    }
    void TearDown() override
    {
        CurrentScene = kSceneOpening;
        FrontEndTestFrame::TearDown();
    }
    // The board straight on the map: the town's prologue already seen.
    void OpenOnMap(int32_t stage)
    {
        // With the town already explained, Init goes straight to the map, and the assertion stops
        // the test if the first frame landed elsewhere.
        QuestState[0] = kQuestExplained;
        CurrentStage = stage;
        Step();
        ASSERT_EQ(ScenePhase, kStageSelectMap);
    }
    // Frames until the phase changes (at most `limit`).
    void StepWhile(uint8_t phase, int limit)
    {
        // A limit of 0 steps no frames; the limit also keeps a phase that never changes from
        // looping for ever.
        for (int i = 0; i < limit && ScenePhase == phase; ++i)
            Step();
    }
};

TEST_F(StageSelectTest, EveryStageAndDirectionFollowsTheGraph)
{
    // Where each push leads from each stage (up, down, left, right); -1 stays.
    const int32_t graph[9][4] = {
        { 6, 1, 1, -1 },
        { 0, 2, -1, 0 },
        { 1, 3, 4, 3 },
        { 2, -1, 2, -1 },
        { -1, -1, 5, 2 },
        { -1, -1, -1, 4 },
        { 7, 0, 7, -1 },
        { 8, 6, -1, 8 },
        { -1, 7, 7, -1 },
    };
    const uint32_t keys[4] = { DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT };
    // Runs every push twice, with stage 8's quest state at 0 and at 1; the expectation treats 0 as
    // locked.
    for (int32_t lastOpen = 0; lastOpen <= 1; ++lastOpen) {
        for (int32_t stage = 0; stage < 9; ++stage) {
            for (int32_t d = 0; d < 4; ++d) {
                // Each case starts from a fresh program state, so moves do not carry over.
                ResetAll();
                QuestState[8] = lastOpen;
                OpenOnMap(stage);
                Push(keys[d]);
                // A -1 edge means the push leaves the party where it is.
                int32_t expected = graph[stage][d] == -1 ? stage : graph[stage][d];
                // The last stage is out of reach while its quest is locked.
                if (expected == 8 && lastOpen == 0)
                    expected = stage;
                EXPECT_EQ(CurrentStage, expected) << "stage " << stage << " direction " << d << " open " << lastOpen;
                EXPECT_EQ(ScenePhase, kStageSelectMap);
            }
        }
    }
}

TEST_F(StageSelectTest, UpWithLeftMovesByUpOnly)
{
    OpenOnMap(0);
    Push({ DIK_UP, DIK_LEFT });
    // Up comes before left in the order of precedence, so the up edge wins.
    EXPECT_EQ(CurrentStage, 6); // left alone would lead to stage 1
}

TEST_F(StageSelectTest, LeftCtrlHoldsThePartyStillAndTheOverlayTakesThePad)
{
    OpenOnMap(0);
    // A down push made while Ctrl is held must not act, not even in the three frames after Ctrl is
    // let go.
    in::set_key(DIK_LCONTROL, true);
    Push(DIK_DOWN);
    in::set_key(DIK_LCONTROL, false);
    Steps(3);
    EXPECT_EQ(CurrentStage, 0);
    // A nonzero overlay flag stops the board reading pads at all; clearing it lets the same push
    // move the party.
    OptionOverlayHoldsInput = 1;
    Push(DIK_DOWN);
    EXPECT_EQ(CurrentStage, 0);
    OptionOverlayHoldsInput = 0;
    Push(DIK_DOWN);
    EXPECT_EQ(CurrentStage, 1);
}

TEST_F(StageSelectTest, OkActsByTheStagesQuestState)
{
    struct Case {
        int32_t state;
        bool entersField;
        int32_t stateAfter;
    };
    // Each case gives the quest state before OK, whether the scene ends for the field and the
    // state it leaves behind.
    for (const Case& c : { Case { kQuestLocked, false, kQuestLocked }, Case { kQuestOpen, true, kQuestExplained },
             Case { kQuestExplained, true, kQuestExplained }, Case { kQuestRunning, true, kQuestRunning },
             Case { kQuestCleared, true, kQuestCleared } }) {
        ResetAll();
        QuestState[2] = c.state;
        OpenOnMap(2);
        // One push of OK only: an explanation leads on into the zoom by itself.
        in::set_key(DIK_Z, true);
        // Z is held for three frames and then released, so the scene sees one press of OK.
        Steps(3);
        in::set_key(DIK_Z, false);
        const int32_t result = StepsUntilResult(200);
        // A locked stage gives no result within the step limit, and the scene stays on the map.
        EXPECT_EQ(result, c.entersField ? kStageSelectToField : kSceneRunning) << c.state;
        EXPECT_EQ(QuestState[2], c.stateAfter) << c.state;
        if (c.entersField) {
            // When the scene ends, Release has already cleared SceneInitialized.
            EXPECT_EQ(SceneInitialized, 0);
            EXPECT_EQ(ScenePhase, kStageSelectDone);
        } else {
            EXPECT_EQ(ScenePhase, kStageSelectMap);
        }
    }
}

TEST_F(StageSelectTest, TheZoomRunsThirtyOneFramesThenTheSceneEnds)
{
    QuestState[1] = kQuestExplained;
    OpenOnMap(1);
    in::set_key(DIK_Z, true);
    // Holds OK until the map frame that starts the zoom.
    StepWhile(kStageSelectMap, 10);
    in::set_key(DIK_Z, false);
    ASSERT_EQ(ScenePhase, kStageSelectZoom);
    // The push frame resets the timer and its Update tail has already counted one frame.
    EXPECT_EQ(SceneTimer, 1);
    int frames = 1;
    while (ScenePhase == kStageSelectZoom && frames < 100) {
        Step();
        ++frames;
    }
    // The zoom check runs before the count in each Update, so timer 31 is first checked on the
    // 32nd frame.
    EXPECT_EQ(frames, 32); // the frame of the push and 31 more
    EXPECT_EQ(ScenePhase, kStageSelectZoomed);
    // The timer carries on from the zoom and is past 21 already, so the first zoomed frame ends
    // the scene.
    EXPECT_EQ(Step(), kStageSelectToField);
}

TEST_F(StageSelectTest, ThePanelSlidesInOverSixteenFramesAfterEachMove)
{
    OpenOnMap(0);
    // Twenty frames outlast the 16-frame slide.
    Steps(20);
    EXPECT_EQ(StageSelect.panelOffset, 0);
    in::set_key(DIK_DOWN, true);
    StepWhile(kStageSelectMap, 0);
    for (int i = 0; i < 5 && CurrentStage == 0; ++i)
        Step();
    in::set_key(DIK_DOWN, false);
    ASSERT_EQ(CurrentStage, 1);
    // The frame of the move already ran one step.
    int32_t offset = -256 + 31;
    EXPECT_EQ(StageSelect.panelOffset, offset);
    // Fifteen more frames of 29 down to 1 bring the offset from -225 to 0.
    for (int32_t speed = 29; speed >= 1; speed -= 2) {
        Step();
        offset += speed;
        EXPECT_EQ(StageSelect.panelSpeed, speed);
        EXPECT_EQ(StageSelect.panelOffset, offset);
    }
    EXPECT_EQ(StageSelect.panelOffset, 0);
    // Another frame leaves the speed at its floor of 1 and the offset held at 0.
    Step();
    EXPECT_EQ(StageSelect.panelSpeed, 1);
    EXPECT_EQ(StageSelect.panelOffset, 0);
}

TEST_F(StageSelectTest, ThePartyGlidesToTheNewStageTruncatingTowardsZero)
{
    OpenOnMap(0);
    // The town's x from the layout, since the glide starts on the stage itself.
    EXPECT_EQ(StageSelect.x, 457);
    in::set_key(DIK_DOWN, true);
    for (int i = 0; i < 5 && CurrentStage == 0; ++i)
        Step();
    in::set_key(DIK_DOWN, false);
    ASSERT_EQ(CurrentStage, 1);
    // From the town (457, 222) to stage 1 (400, 287): the distance left is divided by the frame
    // count plus one.
    struct Case {
        int32_t timer, x, y;
    };
    // At 56, 57 / 57 = 1 gives 401 and -65 / 57 truncates to -1, giving 286; at 57, x reaches 400
    // while y is still 286; at 65, -65 / 66 is 0; at 90 the glide is over and the party stands on
    // the stage.
    for (const Case& c : { Case { 1, 428, 255 }, Case { 2, 419, 266 }, Case { 56, 401, 286 }, Case { 57, 400, 286 },
             Case { 65, 400, 287 }, Case { 90, 400, 287 } }) {
        while (SceneTimer < c.timer)
            Step();
        EXPECT_EQ(StageSelect.x, c.x) << c.timer;
        EXPECT_EQ(StageSelect.y, c.y) << c.timer;
    }
    // Stage 1 lies left of the town, so the party faced left.
    EXPECT_EQ(StageSelect.facing, 1); // it walked left
}

TEST_F(StageSelectTest, ZoomPlacesGrowAboutTheChosenStage)
{
    // The zoom functions are checked on their own, without running the scene.
    const StagePoint chosen = StagePosition(3); // (490, 423)
    struct Case {
        int32_t counter;
        StagePoint point, expected;
    };
    for (const Case& c : {
             Case { 0, { 490, 423 }, { 490, 423 } }, // nothing moves yet
             Case { 0, { 111, 400 }, { 111, 400 } },
             Case { 15, { 490, 423 }, { 447, 378 } }, // shifted by (-85, -91), grown by 1.5
             Case { 30, { 490, 423 }, { 320, 240 } }, // at twice the size the stage is the centre
             Case { 30, { 111, 400 }, { 320 + 2 * (111 - 490), 240 + 2 * (400 - 423) } },
         }) {
        const StagePoint at = ZoomPoint(chosen, c.point, c.counter);
        EXPECT_EQ(at.x, c.expected.x) << c.counter;
        EXPECT_EQ(at.y, c.expected.y) << c.counter;
    }
    EXPECT_EQ(ZoomMapCentre(chosen, 0).x, 320);
    EXPECT_EQ(ZoomMapCentre(chosen, 30).x, 320 - 2 * (490 - 320));
    EXPECT_EQ(ZoomMapCentre(chosen, 30).y, 240 - 2 * (423 - 240));
    EXPECT_EQ(ZoomMapCentre(chosen, 15).x, 320 - 127); // 170 x 0.5 x 1.5 = 127.5
}

TEST_F(StageSelectTest, ThePrologueOpensTheTownInTheSaveCharacters)
{
    // Save slot 0 holds one record with the town's quest open, and party slot 0 points at it, so
    // the quest update can reach the save characters.
    WriteSave(0, "A", 0, { kQuestOpen });
    LoadSaveCharacters();
    PartySaveIndex[0] = 0;
    QuestState[0] = kQuestOpen;
    Step();
    StepWhile(kStageSelectPrologue, 100);
    EXPECT_EQ(ScenePhase, kStageSelectMap);
    EXPECT_EQ(QuestState[0], kQuestExplained);
    // Ending the prologue also writes the explained state into the party member's save record.
    EXPECT_EQ(SaveCharacters[0].stats.quest[0], kQuestExplained);
}

TEST_F(StageSelectTest, AfterTheAllClearEveryPlayerIsSavedIntoItsOwnSlotBeforeTheEnding)
{
    ClearObjectPool();
    GameObject* first = CreateObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    GameObject* second = CreateObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    GameObject* unsaved = CreateObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(unsaved, nullptr);
    std::snprintf(first->name.data(), first->name.size(), "%s", "FIRST");
    std::snprintf(second->name.data(), second->name.size(), "%s", "SECOND");
    std::snprintf(unsaved->name.data(), unsaved->name.size(), "%s", "NONE");
    PartyObjects = { first, second, unsaved, nullptr };
    // The third player has no save slot, so only slots 3 and 1 are written.
    PartySpriteSets[0].saveIndex = 3;
    PartySpriteSets[1].saveIndex = 1;
    PartySpriteSets[2].saveIndex = -1;
    AllClearFlag = 1;
    QuestState[0] = kQuestExplained;
    Step();
    EXPECT_EQ(AllClearFlag, 0);
    // The talk may already have ended on the first frame, so the result is taken from it or
    // awaited.
    const int32_t result = SceneResult == kSceneRunning ? StepsUntilResult(100) : SceneResult;
    EXPECT_EQ(result, kStageSelectToEnding);
    EXPECT_EQ(AllClearFlag, 0);
    GameObject loaded;
    ASSERT_EQ(LoadCharacter(&loaded, 3), 0u);
    EXPECT_STREQ(loaded.name.data(), "FIRST");
    ASSERT_EQ(LoadCharacter(&loaded, 1), 0u);
    EXPECT_STREQ(loaded.name.data(), "SECOND");
    // Slots 0 and 2 were never written, so loading them fails.
    EXPECT_NE(LoadCharacter(&loaded, 0), 0u);
    EXPECT_NE(LoadCharacter(&loaded, 2), 0u);
}

// The save before the ending fails while a plain file stands where the folder belongs. The
// player hears the refusal instead of the saved sound and is asked, with the reason, whether to
// try again: yes tries once more on the next frame (here the folder is back by then), no goes on
// to the ending without the save.
TEST_F(StageSelectTest, AFailedSaveBeforeTheEndingIsToldAndCanBeTriedAgain)
{
    namespace fs = std::filesystem;
    for (const bool retry : { true, false }) {
        SCOPED_TRACE(retry ? "try again" : "go on");
        ResetAll();
        fs::remove_all("Save");
        // A plain file named Save takes the folder's place, so writing the record fails.
        std::ofstream("Save") << "not a folder";
        plat::os::clear_shown_boxes();
        // The next message box gets a scripted answer, yes for a retry and no for going on.
        plat::os::script_box_answers({ retry ? plat::os::BoxAnswer::Yes : plat::os::BoxAnswer::No });
        ClearObjectPool();
        GameObject* player = CreateObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        std::snprintf(player->name.data(), player->name.size(), "%s", "LAST");
        PartyObjects = { player, nullptr, nullptr, nullptr };
        PartySpriteSets[0].saveIndex = 2;
        AllClearFlag = 1;
        QuestState[0] = kQuestExplained;
        // Play counts are taken before the run, so only this case's refusal and saved sounds are
        // counted.
        const uint32_t refusals = SeBank::PlayCount(15);
        const uint32_t saves = SeBank::PlayCount(44);
        // Steps until the first message box appears, at most 200 frames.
        for (int i = 0; i < 200 && plat::os::shown_boxes().empty(); ++i)
            Step();
        ASSERT_EQ(plat::os::shown_boxes().size(), 1u);
        const plat::os::ShownBox& box = plat::os::shown_boxes()[0];
        EXPECT_EQ(box.buttons, plat::os::BoxButtons::YesNo);
        // The box names the slot's file and gives the reason for the failure.
        EXPECT_NE(box.text.find("Char02.sav"), std::string::npos);
        EXPECT_NE(box.text.find("Saveフォルダの場所にファイルがあります"), std::string::npos);
        EXPECT_EQ(SeBank::PlayCount(15), refusals + 1);
        EXPECT_EQ(SeBank::PlayCount(44), saves);
        EXPECT_EQ(StageSelect.retrySave, retry);
        EXPECT_EQ(SceneResult, retry ? kSceneRunning : kStageSelectToEnding);

        // The folder is put back before the retry frame runs.
        fs::remove("Save");
        fs::create_directory("Save");
        if (retry) {
            Step();
            EXPECT_EQ(SceneResult, kStageSelectToEnding);
            EXPECT_EQ(SeBank::PlayCount(44), saves + 1);
            EXPECT_FALSE(StageSelect.retrySave);
        }
        // The retry succeeds, so no second box is shown.
        EXPECT_EQ(plat::os::shown_boxes().size(), 1u);
        GameObject loaded;
        EXPECT_EQ(LoadCharacter(&loaded, 2), retry ? kCharacterLoaded : kCharacterMissing);
    }
}

} // namespace
