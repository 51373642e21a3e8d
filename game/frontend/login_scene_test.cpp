#include "game/frontend/login_scene.h"

#include <gtest/gtest.h>

#include "game/field/records/story_flags.h"
#include "game/frontend/front_end_test_frame.h"

namespace {

namespace in = plat::input;

class LoginTest : public FrontEndTestFrame {
protected:
    void SetUp() override
    {
        FrontEndTestFrame::SetUp();
        Use(RunLoginScene);
    }
    void Start(int saves)
    {
        const char* names[] = { "Ann", "Bob", "Cid", "Dee" };
        for (int i = 0; i < saves; ++i)
            WriteSave(i, names[i]);
        Steps(2);
        ASSERT_EQ(SaveCharCount, saves);
    }
    // Pads 0 and 1 are on the keyboard: OK Z / W, cancel X / E, right RIGHT / J.
    void Ok(int p) { Push(p == 0 ? DIK_Z : DIK_W); }
    void Cancel(int p) { Push(p == 0 ? DIK_X : DIK_E); }
    void Right(int p) { Push(p == 0 ? DIK_RIGHT : DIK_J); }
};

TEST_F(LoginTest, APlayerJoinsChoosesAndConfirms)
{
    Start(3);
    Ok(0);
    EXPECT_EQ(PlayerState[0], kPlayerChoosing);
    EXPECT_EQ(PartySaveIndex[0], 0);
    EXPECT_EQ(PlayerCount, 1);
    Right(0);
    Right(0);
    Right(0);
    EXPECT_EQ(PartySaveIndex[0], 0); // wrapped over three characters
    Push(DIK_LEFT);
    EXPECT_EQ(PartySaveIndex[0], 2);
    Ok(0);
    EXPECT_EQ(PlayerState[0], kPlayerConfirmed);
    EXPECT_EQ(ConfirmedCount, 1);
}

TEST_F(LoginTest, TheSameCharacterOrAnEqualNameCannotBeConfirmedTwice)
{
    struct Case {
        const char* secondName;
        int rights; // moves of player 1 from index 0
        bool refused;
    };
    for (const Case& c : { Case { "Bob", 0, true }, Case { "Ann", 1, true }, Case { "Bob", 1, false } }) {
        ResetAll();
        WriteSave(0, "Ann");
        WriteSave(1, c.secondName);
        Steps(2);
        Ok(0);
        Ok(0);
        Ok(1);
        for (int i = 0; i < c.rights; ++i)
            Right(1);
        Ok(1);
        EXPECT_EQ(PlayerState[1], c.refused ? kPlayerChoosing : kPlayerConfirmed) << c.secondName << c.rights;
        EXPECT_EQ(ConfirmedCount, c.refused ? 1 : 2);
        if (c.refused) {
            // Once the first player lets go, the choice is free.
            Cancel(0);
            Ok(1);
            EXPECT_EQ(PlayerState[1], kPlayerConfirmed);
        }
        SceneInitialized = 0;
    }
}

TEST_F(LoginTest, JoiningStopsAtTheNumberOfCharactersEvenForPushesInOneFrame)
{
    Start(1);
    // Pads 0 and 1 push OK in the same frames: only one may join.
    Push({ DIK_Z, DIK_W });
    EXPECT_EQ(PlayerCount, 1);
    EXPECT_EQ(PartyJoined[0] + PartyJoined[1], 1);
    PushButton(2, 0);
    EXPECT_EQ(PlayerCount, 1);
    EXPECT_EQ(PlayerState[2], kPlayerNotJoined);
}

// Damaged files sit between the characters: players are offered only the ones that loaded, each
// by its own slot number, and no more players join than there are such characters.
TEST_F(LoginTest, DamagedSlotsArePassedOverAndTheOthersKeepTheirNumbers)
{
    for (const char* damaged : { "Save/Char00.sav", "Save/Char02.sav" }) {
        std::FILE* f = std::fopen(damaged, "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("damaged", f);
        std::fclose(f);
    }
    WriteSave(1, "Bob");
    WriteSave(3, "Dee");
    Steps(2);
    ASSERT_EQ(SaveCharCount, 4);
    Ok(0);
    EXPECT_EQ(PartySaveIndex[0], 1);
    Right(0);
    EXPECT_EQ(PartySaveIndex[0], 3);
    Right(0);
    EXPECT_EQ(PartySaveIndex[0], 1);
    Push(DIK_LEFT);
    EXPECT_EQ(PartySaveIndex[0], 3);
    Ok(0);
    Ok(1);
    EXPECT_EQ(PartySaveIndex[1], 1);
    Ok(1);
    EXPECT_EQ(ConfirmedCount, 2);
    PushButton(2, 0);
    EXPECT_EQ(PlayerCount, 2);
    EXPECT_EQ(PlayerState[2], kPlayerNotJoined);
    EXPECT_STREQ(SaveCharacters[static_cast<size_t>(PartySaveIndex[0])].name.data(), "Dee");
}

TEST_F(LoginTest, EscapeSendsEveryChoosingPlayerBackAndWithNobodyLeadsToTheTitle)
{
    Start(3);
    Ok(0);
    Ok(1);
    PushButton(2, 0);
    ASSERT_EQ(PlayerCount, 3);
    Push(DIK_ESCAPE);
    EXPECT_EQ(PlayerCount, 0);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(PartyJoined[static_cast<size_t>(p)], 0);
        EXPECT_EQ(PartySaveIndex[static_cast<size_t>(p)], -1);
    }
    // Nobody joined: the same push asked to leave, back to the title.
    EXPECT_EQ(PlayerState[0], kPlayerLeaving);
    EXPECT_EQ(SceneCursor, kLoginBack);
    EXPECT_EQ(StepsUntilResult(61), kLoginBack);
}

TEST_F(LoginTest, TheEndChoiceWaitsForEveryJoinedPlayer)
{
    Start(2);
    Ok(0);
    Ok(1);
    Ok(0);
    // Player 1 still chooses: player 0's OK and moves do nothing.
    Right(0);
    Ok(0);
    EXPECT_EQ(SceneCursor, 0);
    EXPECT_EQ(PlayerState[0], kPlayerConfirmed);
    Right(1);
    Ok(1);
    ASSERT_EQ(ConfirmedCount, 2);
    // Player 1 takes his confirmation back: blocked again.
    Cancel(1);
    EXPECT_EQ(ConfirmedCount, 1);
    Ok(0);
    EXPECT_EQ(PlayerState[0], kPlayerConfirmed);
    Ok(1);
    Right(0);
    EXPECT_EQ(SceneCursor, 1);
    Right(0);
    Ok(0);
    EXPECT_EQ(PlayerState[0], kPlayerLeaving);
    EXPECT_EQ(StepsUntilResult(61), kLoginGoOn);
    EXPECT_EQ(SceneInitialized, 0);
    EXPECT_EQ(PlayerCount, 2);
    EXPECT_EQ(CurrentStage, 0); // the town
}

TEST_F(LoginTest, WhilePlayerZeroLeavesTheOthersCannotChangeTheParty)
{
    Start(2);
    Ok(0);
    Ok(0);
    Ok(0);
    ASSERT_EQ(PlayerState[0], kPlayerLeaving);
    // Player 1 joins and confirms the character player 0 leaves with.
    Ok(1);
    Ok(1);
    EXPECT_EQ(PartyJoined[1], 0);
    EXPECT_EQ(StepsUntilResult(61), kLoginGoOn);
    EXPECT_EQ(PlayerCount, 1);
}

TEST_F(LoginTest, EnteringClearsThePartyQuestStatesAndStoryFlags)
{
    QuestState[3] = 4;
    PartyStoryFlags = StoryFlagItemShop;
    PartySaveIndex = { 1, 2, 3, 0 };
    Start(0);
    EXPECT_EQ(QuestState[3], 0);
    EXPECT_EQ(PartyStoryFlags, 0u);
    EXPECT_EQ(PartySaveIndex[0], -1);
    EXPECT_EQ(PartyJob[3], -1);
}

TEST_F(LoginTest, QuestStatesMergeToTheFurthestOfTheChosenCharacters)
{
    WriteSave(0, "Ann", 0, { 5, 5, 1, 5 });
    WriteSave(1, "Bob", 1, { 3, 1, 4, 2 });
    WriteSave(2, "Cid", 2, { 1, 1, 1, 1, 5 });
    Steps(2);
    SaveCharacters[1].look = 2;
    PartySaveIndex = { -1, 1, 0, -1 };
    PartyJoined = { 0, 1, 1, 0 };
    FixLoginParty();
    EXPECT_EQ(PlayerCount, 2);
    EXPECT_EQ(QuestState[0], 5);
    EXPECT_EQ(QuestState[1], 5);
    EXPECT_EQ(QuestState[2], 4);
    EXPECT_EQ(QuestState[3], 5);
    EXPECT_EQ(QuestState[4], 0); // only Cid, who did not join, got there
    EXPECT_EQ(PartyLook[1], 2);
    EXPECT_EQ(PartyLook[0], 0);
}

} // namespace
