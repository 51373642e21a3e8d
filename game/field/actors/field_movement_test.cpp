#include "game/field/actors/field_map.h"
#include "game/field/interface/conversation.h"
#include "game/field/records/animation_step.h"
#include "game/field/records/player_anim_table.h"

#include "tests/support/field/field_test_support.h"

namespace {

using fieldtest::EnterField;
using fieldtest::FieldTest;
using fieldtest::PlacePlayer;

constexpr int32_t kWidth = 1280; // 40 tiles

class MoveInFieldTest : public FieldTest {
protected:
    // Stage 1, quest 0, field 1: the left end leads back to field 0, a front passage at x 463 to
    // field 3 and the right end on to field 2. The party came from field 0.
    void SetUp() override
    {
        FieldTest::SetUp();
        EnterField(1, 0, 1);
        PreviousQuest = 0;
        PreviousField = 0;
        // A second member who never asks keeps the party from leaving.
        PlacePlayer(1, 600, 300)->exitTarget = -1;
        player = PlacePlayer(0, 600, 300);
        CameraX = 640;
    }

    void Move(int32_t vx, int32_t vdepth, int frames)
    {
        player->vx = vx;
        player->vdepth = vdepth;
        for (int i = 0; i < frames; ++i)
            MoveInField(player);
    }

    GameObject* player = nullptr;
};

TEST_F(MoveInFieldTest, BeforeTheClearOnlyTheWayBackIsOpen)
{
    CurrentQuestState = kQuestExplained; // the field cannot clear
    player->x = 1200;
    Move(4, 0, 20);
    EXPECT_EQ(player->x, kWidth - 50) << "the right end leads on, not back";
    EXPECT_EQ(player->exitTarget, -1);

    CameraX = 0;
    player->x = 120;
    Move(-4, 0, 60);
    EXPECT_EQ(player->x, -100) << "the left end leads back to field 0";
    EXPECT_EQ(player->exitTarget, 0);
    EXPECT_EQ(CurrentField, 1) << "the other member has not asked";

    player->x = 463;
    player->depth = 470;
    Move(0, 4, 10);
    EXPECT_EQ(player->depth, 478) << "the front passage is closed";
}

TEST_F(MoveInFieldTest, ClearingTheLastEnemyOpensTheFieldOnce)
{
    CurrentQuestState = kQuestRunning;
    QuestState[1] = kQuestExplained;
    QueueSpawn(40, 5000, 0, 300);
    Move(0, 0, 1);
    EXPECT_EQ(FieldCleared[1][0][1], 0) << "a queued enemy remains";

    SpawnQueue = {};
    QueueSpawn(28, 5000, 0, 300); // NPCs do not count
    Move(0, 0, 1);
    EXPECT_EQ(FieldCleared[1][0][1], 1);
    EXPECT_EQ(QuestState[1], kQuestRunning);

    QuestState[1] = kQuestAchieved;
    FieldCleared[1][0][1] = 0;
    Move(0, 0, 1);
    EXPECT_EQ(QuestState[1], kQuestAchieved) << "raised to at least 3, never lowered";

    player->x = 1300;
    Move(4, 0, 10);
    EXPECT_EQ(player->x, kWidth + 60) << "once cleared the right end is open";
    EXPECT_EQ(player->exitTarget, 2);
    Move(4, 0, 20);
    EXPECT_EQ(player->x, kWidth + 100);
}

TEST_F(MoveInFieldTest, APassageLetsPlayersReachTheLineAndKeepsThemInsideIt)
{
    FieldCleared[1][0][1] = 1;
    CameraX = 200;
    player->x = 463;
    player->depth = 470;
    Move(0, 4, 12);
    EXPECT_EQ(player->depth, 510);
    EXPECT_EQ(player->vdepth, 0);
    EXPECT_EQ(player->exitTarget, 3);

    // Walking sideways out of the passage puts the player back on its edge.
    player->depth = 500;
    player->x = 470;
    Move(30, 0, 1);
    EXPECT_EQ(player->x, 463 + 35 - 1);
    EXPECT_EQ(player->vx, 0);
    player->x = 456;
    Move(-30, 0, 1);
    EXPECT_EQ(player->x, 463 - 35 + 1);

    // Away from it the front line is 478.
    player->x = 700;
    player->depth = 470;
    Move(0, 4, 5);
    EXPECT_EQ(player->depth, 478);
    EXPECT_EQ(player->exitTarget, -1);
}

TEST_F(MoveInFieldTest, PlayersStayOnScreenWhileTheViewCanScroll)
{
    FieldCleared[1][0][1] = 1;
    CameraX = 100;
    player->x = 170;
    Move(-20, 0, 1);
    EXPECT_EQ(player->x, 160);
    EXPECT_EQ(player->vx, 0);
    player->x = 670;
    Move(20, 0, 1);
    EXPECT_EQ(player->x, 680);
    EXPECT_EQ(player->vx, 0);
    // At the right end of the field the screen rule gives way to the field's own limit.
    CameraX = 640;
    player->x = 1100;
    Move(4, 0, 100);
    EXPECT_EQ(player->x, kWidth + 100);
}

TEST_F(MoveInFieldTest, OtherObjectsAreHeldInsideTheFieldAndAskForNothing)
{
    FieldCleared[1][0][1] = 1;
    GameObject* enemy = CreateObject(40, 0, 10, 60, 0, 300, -20, 0, 0, 0, -1);
    enemy->exitTarget = 7;
    MoveInField(enemy);
    EXPECT_EQ(enemy->x, 50);
    enemy->x = 1220;
    enemy->vx = 20;
    MoveInField(enemy);
    EXPECT_EQ(enemy->x, kWidth - 50);
    EXPECT_EQ(enemy->exitTarget, 7);
}

TEST_F(FieldTest, AFieldTwentyTilesWideNeverScrollsAndHoldsPlayersAtItsEnds)
{
    EnterField(0, 0, 0, 20, 15);
    GameObject* player = PlacePlayer(0, 500, 300);
    player->vx = 8;
    for (int i = 0; i < 30; ++i)
        MoveInField(player);
    EXPECT_EQ(player->x, 640 - 50);
    player->vx = -8;
    for (int i = 0; i < 100; ++i)
        MoveInField(player);
    EXPECT_EQ(player->x, 50);
    EXPECT_EQ(ClampCameraTargetX(player->x), 320);
    EXPECT_EQ(ClampCameraTargetX(900), 320);
}

TEST_F(FieldTest, StageEightHealsInClearedFieldsAndSendsWavesIntoTheOthers)
{
    EnterField(8, 0, 1);
    GameObject* player = PlacePlayer(0, 400, 300);
    player->stats.hp = 0;
    player->stats.sp = 0;
    player->action = 13;
    FieldCleared[8][0][1] = 1;
    MoveInField(player);
    EXPECT_EQ(player->action, 10);
    EXPECT_EQ(player->stats.hp, 7);
    EXPECT_EQ(player->stats.sp, 3);
    for (int i = 0; i < 20; ++i)
        MoveInField(player);
    EXPECT_EQ(player->stats.hp, player->GetMaxHp());
    EXPECT_EQ(player->stats.sp, player->GetMaxSp());

    // Waves: four draws on the frame before every 2400th, for pad 0's player only, where the
    // field has a wave.
    struct WaveCase {
        int32_t quest, field, pad, frame, draws;
    };
    const WaveCase cases[] = {
        { 0, 1, 0, 2399, 4 }, { 0, 1, 0, 4799, 4 }, { 0, 1, 0, 2398, 0 }, { 0, 1, 1, 2399, 0 },
        { 0, 0, 0, 2399, 1 }, // (0, 0, 0): the first draw finds no wave
        { 1, 10, 0, 2399, 0 }, // beyond the wave table
    };
    for (const WaveCase& c : cases) {
        EnterField(8, c.quest, c.field);
        FieldCleared = {};
        player->pad = c.pad;
        SceneFrameCounter = c.frame;
        plat::rand::srand(7);
        MoveInField(player);
        const int after = plat::rand::rand();
        plat::rand::srand(7);
        for (int i = 0; i < c.draws; ++i)
            plat::rand::rand();
        EXPECT_EQ(after, plat::rand::rand()) << c.quest << "," << c.field << " pad " << c.pad << " frame " << c.frame;
    }
}

// A stage's first field: its guide waits there, and walking into the left end calls him over
// with the question whose first answer leaves the stage. A blow that throws the player against
// the end, or an attack's lunge, must not put that question to him in the middle of a fight.
TEST_F(FieldTest, OnlyWalkingIntoTheFirstFieldsLeftEndCallsTheGuide)
{
    struct Case {
        const char* what;
        int32_t action, vx;
        bool asks;
    };
    for (const Case c : { Case { "thrown back by a blow", kActionHurt, -6, false },
             Case { "lunging in an attack", kActionAttack, -4, false }, Case { "walking left", kActionNone, -4, true },
             Case { "dashing left", kActionNone, -6, true } }) {
        SCOPED_TRACE(c.what);
        EnterField(1, 0, 0);
        EnemyObjects[0] = CreateObject(28, 0, 10, 400, 0, 300, 0, 0, 0, 0, -1);
        GameObject* player = PlacePlayer(0, 70, 300);
        ConvActive = 0;
        for (int i = 0; i < 10 && ConvActive == 0; ++i) {
            player->action = c.action;
            player->vx = c.vx;
            MoveInField(player);
        }
        EXPECT_EQ(player->x, 50);
        EXPECT_EQ(ConvActive != 0, c.asks);
        ConvActive = 0;
    }
}

// Once the guide has asked at the left end, the players near it are not asked again until they
// have walked away: one fighting at the end keeps walking into it, and a question put again at
// once is soon answered by a press meant for the fight. A player who walks in from afar is asked.
TEST_F(FieldTest, TheGuideAsksAgainOnlyWhenAPlayerComesBackToTheLeftEnd)
{
    EnterField(1, 0, 0);
    EnemyObjects[0] = CreateObject(28, 0, 10, 400, 0, 300, 0, 0, 0, 0, -1);
    GameObject* first = PlacePlayer(0, 70, 300);
    PlacePlayer(1, 80, 260); // fighting beside him
    PlacePlayer(2, 500, 400); // away from the end
    struct Step {
        const char* what;
        int32_t slot, vx, frames;
        bool asks;
        int32_t x; // where the walk ends, or where the question stopped it
    };
    const Step steps[] = {
        { "walking into the end asks", 0, -4, 10, true, 50 },
        { "answered, he keeps walking into it", 0, -4, 60, false, 50 },
        { "so does the player beside him", 1, -6, 60, false, 50 },
        { "a step back and in again", 0, 4, 35, false, 190 },
        { "and in again", 0, -4, 60, false, 50 },
        { "a player from afar walks in", 2, -4, 200, true, 50 },
        { "and then keeps walking into it", 2, -4, 60, false, 50 },
        { "walking away from the end", 0, 4, 41, false, 214 },
        { "and coming back asks again", 0, -6, 60, true, 50 },
        { "while the others, still at the end, are not", 1, -4, 60, false, 50 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        GameObject* player = PartyObjects[static_cast<size_t>(step.slot)];
        bool asked = false;
        for (int i = 0; i < step.frames && !asked; ++i) {
            player->action = kActionNone;
            player->vx = step.vx;
            MoveInField(player);
            asked = ConvActive != 0;
        }
        EXPECT_EQ(asked, step.asks);
        EXPECT_EQ(player->x, step.x);
        if (asked) {
            EXPECT_EQ(ConvPlayer, player);
        }
        ConvActive = 0; // answered: stay
    }
    EXPECT_EQ(first->x, 50);
}

class PlacePartyTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        // As after loading stage 1, quest 0, field 1.
        EnterField(1, 0, 1);
    }
};

TEST_F(PlacePartyTest, ThroughASideExitLivingPlayersTakeTheArrivalXAndTheDeadAreRevived)
{
    GameObject* living = PlacePlayer(0, 1340, 300);
    living->exitTarget = 1;
    GameObject* dead = PlacePlayer(1, 1300, 420);
    dead->stats.hp = 0;
    dead->action = 13;
    dead->frameIndex = 6;
    plat::rand::srand(1);

    PlacePartyAtEntry(GetFieldExit(1, 0, 0, 0)); // field 0's right end, arriving at field 1's left end
    EXPECT_EQ(living->x, 80);
    EXPECT_EQ(living->depth, 300);
    EXPECT_EQ(living->exitTarget, -1);
    EXPECT_EQ(dead->stats.hp, 1);
    EXPECT_EQ(dead->action, 10);
    EXPECT_EQ(dead->frameIndex, 0);
    EXPECT_EQ(dead->cell, PlayerAnimCells(0, 0)[0]) << "the standing row's first pose";
    EXPECT_EQ(dead->blinkTimer, -120);
    EXPECT_EQ(dead->x, 80);
    EXPECT_EQ(dead->depth, (41 >> 7) + 222);
    EXPECT_EQ(CameraTargetX, 320);
    EXPECT_EQ(CameraX, 0);
    EXPECT_EQ(CameraY, 0);
}

TEST_F(PlacePartyTest, ThroughABackOrFrontExitPlayersShiftAndComeOutOnTheOtherLine)
{
    EnterField(1, 0, 3);
    GameObject* living = PlacePlayer(0, 470, 510);
    GameObject* dead = PlacePlayer(1, 450, 510);
    dead->stats.hp = 0;
    plat::rand::srand(1);
    PlacePartyAtEntry(GetFieldExit(1, 0, 1, 1)); // the front passage of field 1 into field 3
    EXPECT_EQ(living->x, 470);
    EXPECT_EQ(living->depth, 222);
    EXPECT_EQ(dead->x, 463 - 25 + ((41 * 50) >> 15));
    EXPECT_EQ(dead->depth, 510) << "the revived keep their depth";
    EXPECT_EQ(CameraTargetX, 463);
    EXPECT_EQ(CameraX, 143);

    EnterField(1, 0, 1);
    living->depth = 190;
    PlacePartyAtEntry(GetFieldExit(1, 0, 3, 0)); // back again through field 3's back passage
    EXPECT_EQ(living->depth, 478);
}

TEST_F(FieldTest, SetQuestStateWritesTheMembersOfTheSceneThatRuns)
{
    GameObject* player = PlacePlayer(2, 100, 300);
    SetQuestState(3, 4);
    EXPECT_EQ(QuestState[3], 4);
    EXPECT_EQ(player->stats.quest[3], 4);
    EXPECT_EQ(CurrentQuestState, 4);
    SetQuestState(3, 1);
    EXPECT_EQ(player->stats.quest[3], 1) << "a state can be lowered";

    CurrentScene = kSceneStageSelect;
    PartySaveIndex[0] = 6;
    SaveCharacters[6].stats.quest[5] = 0;
    CurrentQuestState = 0;
    SetQuestState(5, 2);
    EXPECT_EQ(SaveCharacters[6].stats.quest[5], 2);
    EXPECT_EQ(player->stats.quest[5], 0);
    EXPECT_EQ(CurrentQuestState, 2);

    // Without members only the table changes.
    PartySaveIndex[0] = -1;
    SetQuestState(6, 3);
    EXPECT_EQ(QuestState[6], 3);
    EXPECT_EQ(CurrentQuestState, 2);
    SaveCharacters[6] = GameObject {};
}

} // namespace
