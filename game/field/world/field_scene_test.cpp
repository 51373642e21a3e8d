/*
 * Drives FieldScene frame by frame on a headless device with no resource files, where missing
 * pictures and music are simply absent. The tests cover the sub-state transitions and their
 * timings, the cut to the party's money after a game over, the clear-time counter, the pauses for
 * the option overlay and the map editor, and party set-up from save characters. The fixture
 * publishes its own option switches and overlay state, so a test can open the overlay or turn on
 * map edit.
 */
#include "game/field/interface/result_screen.h"
#include "game/field/world/field_scene.h"

#include "engine/render2d/render2d_test_support.h"
#include "game/field/actors/field_map.h"
#include "game/field/actors/party.h"
#include "game/framework/option_switches.h"
#include "tests/support/field/field_test_support.h"

namespace {

using fieldtest::EnterField;
using fieldtest::PlacePlayer;

// The scene's sub-states on a headless device with no resources: pictures and music that are
// missing are simply absent.
class FieldSceneTest : public r2dtest::DeviceTest {
protected:
    void SetUp() override
    {
        r2dtest::DeviceTest::SetUp();
        fieldtest::ResetField();
        PublishOptionOverlay(&options_, &overlayState_);
    }
    void TearDown() override
    {
        fieldtest::ResetField();
        ResetPartySpriteSets();
        ResetFieldScenePictures();
        PublishOptionOverlay(nullptr, nullptr);
        r2dtest::DeviceTest::TearDown();
    }

    OptinoData options_;
    uint32_t overlayState_ = 0; // closed

    static void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            FieldScene();
    }
};

TEST_F(FieldSceneTest, TheExperienceTableIsTripledOncePerRun)
{
    // A timed exit only waits, so this call does little but triple the table.
    FieldSubState = kFieldToTitle;
    Run(1);
    EXPECT_EQ(ExpTable[0], 12);
    EXPECT_EQ(ExpTable[59], 990564);
    EXPECT_EQ(ExpTable[60], 0);
    // Three more calls leave the first entry at 12, so the table is not tripled again.
    Run(3);
    EXPECT_EQ(ExpTable[0], 12);
}

TEST_F(FieldSceneTest, AfterGameOverTheFieldRestartsInTheTownWithNineTenthsOfTheMoney)
{
    PlacePlayer(0, 300, 300);
    PlacePlayer(2, 300, 300);
    PartyStatus[0].money = 10;
    PartyStatus[2].money = 5;
    PartyStatus[1].money = 10; // no member in slot 1
    CurrentStage = 4;
    FieldSubState = kFieldPlay;
    SetFieldSubState(kFieldGameOver);
    EXPECT_EQ(FieldSubState, kFieldGameOver);
    // With the timer starting from 0, these calls see 0 to 400 and stay; the next one sees 401,
    // which is past 400.
    Run(401);
    EXPECT_EQ(FieldSubState, kFieldGameOver);
    Run(1);
    EXPECT_EQ(FieldSubState, kFieldSetUp);
    EXPECT_EQ(CurrentStage, 0);
    EXPECT_EQ(PartyStatus[0].money, 9);
    EXPECT_EQ(PartyStatus[2].money, 4);
    EXPECT_EQ(PartyStatus[1].money, 10);
}

TEST_F(FieldSceneTest, APartyDownForMoreThan100FramesIsGameOver)
{
    GameObject* player = PlacePlayer(0, 300, 300);
    FieldSubState = kFieldPlay;
    player->stats.hp = 0;
    player->action = 13;
    player->animRow = 13; // the hurt row, as the hit that felled the player set it
    player->frameIndex = 5;
    // The check runs before the players update, so it sees exactly the actionTime set here: 100 is
    // not enough and 101 is.
    player->actionTime = 100;
    Run(1);
    EXPECT_EQ(FieldSubState, kFieldPlay);
    player->actionTime = 101;
    Run(1);
    EXPECT_EQ(FieldSubState, kFieldGameOver);
}

TEST_F(FieldSceneTest, NothingPlaysWhileTheOptionOverlayIsOpen)
{
    GameObject* player = PlacePlayer(0, 300, 300);
    EnterField(1, 0, 0);
    FieldSubState = kFieldPlay;
    CurrentQuestState = kQuestRunning;
    FieldCleared[1][0][0] = 1;
    // An attack on the ground moves on at the velocity it started with, slowed by one once in
    // five frames while it plays.
    player->action = 11;
    player->animRow = 11;
    player->vx = 4;
    overlayState_ = 2; // open
    Run(5);
    EXPECT_EQ(player->x, 300);
    EXPECT_EQ(ClearTime, 0u);
    overlayState_ = 0;
    Run(5);
    // Five frames at 4, one of them slowed to 3, give 19 pixels. ClearTime grows because the quest
    // is running.
    EXPECT_EQ(player->x, 319);
    EXPECT_EQ(ClearTime, 5u);
}

TEST_F(FieldSceneTest, WithTheMapEditSwitchOnTheEditorRunsInsteadOfThePlay)
{
    GameObject* player = PlacePlayer(0, 300, 300);
    EnterField(1, 0, 0);
    FieldSubState = kFieldPlay;
    CurrentQuestState = kQuestRunning;
    player->action = 11;
    player->animRow = 11;
    player->vx = 4;
    options_.mapEdit = 1;
    Run(5);
    EXPECT_EQ(player->x, 300);
    EXPECT_EQ(ClearTime, 0u);
    options_.mapEdit = 0;
    Run(1);
    // One play frame moves the player by its velocity of 4.
    EXPECT_EQ(player->x, 304);
}

TEST_F(FieldSceneTest, TheClearTimeStopsAtItsLargestValue)
{
    PlacePlayer(0, 300, 300);
    EnterField(1, 0, 0);
    FieldSubState = kFieldPlay;
    CurrentQuestState = kQuestCleared;
    ClearTime = 0xFFFFFFFEu;
    // 0xFFFFFFFE rises once and then holds at the largest value.
    Run(3);
    EXPECT_EQ(ClearTime, 0xFFFFFFFFu);
}

struct LeaveCase {
    int32_t subState;
    uint32_t frames; // calls before the scene returns its result
    int32_t result;
};

TEST_F(FieldSceneTest, TimedExitsLeaveWithTheirResults)
{
    // 51 calls see the timer at 0 to 50 and return -1. The 52nd sees 51, sets the leave, and
    // returns the result in that same call.
    const LeaveCase cases[] = { { kFieldToStageSelect, 52, 2 }, { kFieldToTitle, 52, 0 } };
    for (const LeaveCase& c : cases) {
        FieldResult = -1;
        SetFieldSubState(c.subState);
        for (uint32_t i = 1; i < c.frames; ++i)
            ASSERT_EQ(FieldScene(), -1) << c.subState << " frame " << i;
        EXPECT_EQ(FieldScene(), c.result);
        EXPECT_EQ(FieldSubState, kFieldSetUp) << "the next visit sets the field up again";
    }
}

TEST_F(FieldSceneTest, FinishingStageSevenOpensStageEightAndTheAllClear)
{
    PlacePlayer(0, 300, 300);
    CurrentStage = 7;
    SetFieldSubState(kFieldGameClear);
    Run(401);
    EXPECT_EQ(FieldSubState, kFieldGameClear);
    Run(1);
    EXPECT_EQ(FieldSubState, kFieldResult);
    // A finished step makes the result screen report that it is done, so this call ends it.
    ResultStep = kResultFinished; // the result screen has been pushed through
    EXPECT_EQ(FieldScene(), 2);
    EXPECT_EQ(AllClearFlag, 1);
    EXPECT_EQ(QuestState[8], kQuestOpen);
    EXPECT_EQ(QuestState[7], kQuestCleared);
    // Opening the stage also writes the quest state into the party member's stats.
    EXPECT_EQ(PartyObjects[0]->stats.quest[8], kQuestOpen);

    fieldtest::ResetField();
    CurrentStage = 3;
    FieldSubState = kFieldResult;
    ResultStep = kResultFinished;
    // Clearing stage 3 opens stage 4 but leaves the all-clear unset.
    EXPECT_EQ(FieldScene(), 2);
    EXPECT_EQ(AllClearFlag, 0);
    EXPECT_EQ(QuestState[4], kQuestOpen);
}

TEST_F(FieldSceneTest, SetUpCreatesThePartyFromItsSaveCharactersAndReturnsKeepTheirStats)
{
    GameObject& saved = SaveCharacters[2];
    saved = GameObject {};
    saved.type = 5;
    saved.stats = NewCharacterStats;
    saved.stats.hp = 1;
    saved.stats.level = 4;
    SaveCharStatus[2] = CharStatus {};
    PartySaveIndex[0] = 2;
    CurrentStage = 0;
    MapPartImage town;
    town.width = 1280;
    town.height = 960;
    const auto bytes = SerializeMapParts(town);
    // A blank town map is written so that loading stage 0 finds its part image.
    WriteFile("resource/MAPDATA/stage00/field00_00P.pat", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    Run(1);
    GameObject* player = PartyObjects[0];
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(FieldSubState, kFieldPlay);
    EXPECT_EQ(PartyJob[0], 5);
    EXPECT_EQ(player->x, 120);
    EXPECT_EQ(player->depth, 360);
    // The save character's hp of 1 is refilled before the spawn, while its level carries over.
    EXPECT_EQ(player->stats.hp, player->GetMaxHp());
    EXPECT_EQ(player->stats.level, 4);

    // Back from the stage select: the same object, moved, healed and reset.
    player->stats.level = 5;
    player->stats.hp = 3;
    player->x = 900;
    player->action = 14;
    PartySpriteSets[0].maxCombo = 12;
    FieldSubState = kFieldSetUp;
    Run(1);
    EXPECT_EQ(PartyObjects[0], player);
    EXPECT_EQ(player->stats.level, 5);
    EXPECT_EQ(player->stats.hp, player->GetMaxHp());
    EXPECT_EQ(player->x, 120);
    EXPECT_EQ(player->action, 10);
    EXPECT_EQ(PartySpriteSets[0].maxCombo, 0);
    EXPECT_EQ(PartySpriteSets[0].airControl, 1);
    // The save slot is emptied so it cannot spawn a member in later tests.
    SaveCharacters[2] = GameObject {};
}

} // namespace
