/*
 * Tests for the field conversation, run through StartConversation, UpdateConversation and
 * EndConversation against small message scripts that the fixture writes under RESOURCE/MESSAGE.
 * They check which script each mode, stage, quest state, NPC type and story flag picks, how OK and
 * Ctrl turn pages, how the choice cursor wraps, which sound cues play, and what the end of each
 * script does to the quest, the save files, the field sub-state and the shops. Input comes from
 * plat::input key state, with Frame() between updates. CurrentStage and QuestState must be set
 * before each StartConversation, because the chosen script depends on them.
 */
#include "game/field/interface/conversation.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "game/field/interface/message_script.h"
#include "game/field/interface/shop.h"
#include "game/field/records/character_save.h"
#include "game/field/records/story_flags.h"
#include "game/framework/se_bank.h"
#include "platform/input/dik_codes.h"
#include "platform/os/os.h"
#include "tests/support/field/conversation_test_support.h"

namespace {

using fieldtest::InputFieldTest;

// Writes the script files the tests read before each test. It clears PartyStoryFlags at both ends,
// because the flags change which script a talk picks and would otherwise carry over from one test
// to the next.
class ConversationTest : public InputFieldTest {
protected:
    void SetUp() override
    {
        InputFieldTest::SetUp();
        PartyStoryFlags = 0;
        // One page without a choice, one with three, one more without.
        WriteText("RESOURCE/MESSAGE/Massage0003.dat", "RANFORD_NOMAL,3,,SE01\n\twhat now?\n\tsave\n\tquit\n\tcancel\n");
        WriteText("RESOURCE/MESSAGE/Massage0005.dat", "RANFORD_NOMAL,0,,\n\thello\n");
        WriteText("RESOURCE/MESSAGE/Massage0006.dat", "RANFORD_NOMAL,0,,\n\tsaved\n");
        WriteText("RESOURCE/MESSAGE/Massage0007.dat", "RANFORD_NOMAL,0,,\n\tbye\n");
        WriteText("RESOURCE/MESSAGE/Massage0008.dat", "RANFORD_NOMAL,0,,\n\tcancelled\n");
        // Massage0120 is the four-page script the quest-board tests load: the first page names a
        // background, and the third page holds two choices, where Ctrl running stops.
        WriteText("RESOURCE/MESSAGE/Massage0120.dat",
            "CORVA_NOMAL,0,BG00,\n1\nCORVA_NOMAL,0,,\n2\nCORVA_NOMAL,2,,\n3\nCORVA_NOMAL,0,,\n4\n");
        // The leave question: choice 0 ("yes") leaves and choice 1 ("no") stays.
        WriteText("RESOURCE/MESSAGE/Massage0102.dat", "CORVA_NOMAL,2,,\n\tleave?\n\tyes\n\tno\n");
    }
    void TearDown() override
    {
        PartyStoryFlags = 0;
        InputFieldTest::TearDown();
    }

    // Puts the NPC in EnemyObjects[0], which the tests clear again after each case.
    GameObject* Npc(int32_t type, int32_t x)
    {
        GameObject* npc = CreateObject(type, 0, 0, x, 0, 300, 0, 0, 0, 0, -1);
        EnemyObjects[0] = npc;
        return npc;
    }

    static void Update() { UpdateConversation(); }
    // Return is held for one frame and released for the next, with an update on each. Each call is
    // then one press followed by a release, and the next call's press starts from a released key.
    static void PressOk()
    {
        plat::input::set_key(DIK_RETURN, true);
        Frame();
        Update();
        plat::input::set_key(DIK_RETURN, false);
        Frame();
        Update();
    }
};

// One row of the script-choice table: the inputs to StartConversation and the global state, then
// the ConvScript and ConvMode expected afterwards.
struct ScriptChoice {
    const char* name;
    int32_t mode;
    int32_t stage;
    int32_t questState;
    int32_t npcType; // 0: no NPC
    uint32_t flags;
    int32_t script;
    int32_t convMode;
};

TEST_F(ConversationTest, TheScriptIsChosenByModeQuestStateStageNpcAndFlags)
{
    // For example, NPC 28 without StoryFlagSaveQuit gives script 5 (the first talk), and with that
    // flag it gives script 3 (the save menu in Massage0003). Type 30 with only the weapon-shop
    // flag still gives its first-talk script, 14.
    const ScriptChoice cases[] = {
        { "town first talks", 0, 0, kQuestExplained, 29, 0, 10, 0 },
        { "weapon shop met", 0, 0, kQuestExplained, 29, StoryFlagWeaponShop, 11, 0 },
        { "save keeper first", 0, 0, kQuestExplained, 28, 0, 5, 0 },
        { "save keeper met", 0, 0, kQuestExplained, 28, StoryFlagSaveQuit, 3, 0 },
        { "item shop met", 0, 0, kQuestExplained, 27, StoryFlagItemShop, 17, 0 },
        { "accessory shop first", 0, 0, kQuestExplained, 30, StoryFlagWeaponShop, 14, 0 },
        { "armour shop met", 0, 0, kQuestExplained, 31, StoryFlagArmourShop, 13, 0 },
        { "another townsman", 0, 0, kQuestExplained, 25, 0, 0, 0 },
        { "town without an NPC", 0, 0, kQuestExplained, 0, 0, 0, 0 },
        { "a quest stage's request", 0, 2, kQuestExplained, 28, 0, 0, 0 },
        { "stages 5-7 running", 0, 6, kQuestRunning, 28, 0, 3, 0 },
        { "achieved", 0, 3, kQuestAchieved, 28, 0, 1, 0 },
        { "cleared only ends", 0, 3, kQuestCleared, 28, 0, 2, 1 },
        { "mode 1", 1, 3, kQuestOpen, 28, 0, 2, 1 },
        { "quest board", 2, 4, kQuestOpen, 0, 0, 20, 2 },
        { "all-clear", 3, 4, kQuestOpen, 0, 0, 0, 3 },
        { "field intro", 4, 2, kQuestRunning, 0, 0, 50, 4 },
    };
    for (const ScriptChoice& c : cases) {
        SCOPED_TRACE(c.name);
        PartyStoryFlags = c.flags;
        CurrentStage = c.stage;
        QuestState[static_cast<size_t>(c.stage)] = c.questState;
        // 77 is written before each start, so a case that leaves the script alone shows 77 rather
        // than the previous case's number.
        ConvScript = 77;
        GameObject* npc = c.npcType != 0 ? Npc(c.npcType, 100) : nullptr;
        // The number argument is 50 in every case, and only the field-intro row expects script 50.
        StartConversation(npc, nullptr, c.mode, 50);
        EXPECT_EQ(ConvScript, c.script);
        EXPECT_EQ(ConvMode, c.convMode);
        // CurrentQuestState is taken from QuestState of the current stage.
        EXPECT_EQ(CurrentQuestState, c.questState);
        EXPECT_EQ(ConvActive, 1);
        KillObject(npc);
        EnemyObjects[0] = nullptr;
    }

    // Where nothing is said, the previous number stays.
    CurrentStage = 8;
    QuestState[8] = kQuestRunning;
    ConvScript = 77;
    StartConversation(nullptr, nullptr, 0, 0);
    EXPECT_EQ(ConvScript, 77);
    QuestState[8] = kQuestOpen;
    StartConversation(nullptr, nullptr, 0, 0);
    EXPECT_EQ(ConvScript, 77);
    // Mode 9 lies outside the modes 0-4 listed in the header, and it also leaves the script at 77.
    StartConversation(nullptr, nullptr, 9, 0);
    EXPECT_EQ(ConvScript, 77);
}

TEST_F(ConversationTest, RunningQuestChatterIsDrawnFromTheStagesRange)
{
    struct Range {
        int32_t stage;
        int32_t last;
    };
    // Each pair is a stage and the last script of its inclusive chatter range, which starts at 3.
    // For example, stage 3 may draw any of 3 to 7.
    for (const Range range : { Range { 1, 5 }, Range { 2, 4 }, Range { 3, 7 }, Range { 4, 7 } }) {
        CurrentStage = range.stage;
        QuestState[static_cast<size_t>(range.stage)] = kQuestRunning;
        // Eight slots cover the script numbers up to 7, the highest last value in the table.
        std::vector<bool> seen(8, false);
        // A fixed seed makes the 200 draws repeat from run to run.
        plat::rand::srand(1);
        for (int i = 0; i < 200; ++i) {
            StartConversation(nullptr, nullptr, 0, 0);
            ASSERT_GE(ConvScript, 3) << range.stage;
            ASSERT_LE(ConvScript, range.last) << range.stage;
            seen[static_cast<size_t>(ConvScript)] = true;
        }
        // Every number in the range must come up at least once in the 200 draws.
        for (int32_t s = 3; s <= range.last; ++s)
            EXPECT_TRUE(seen[static_cast<size_t>(s)]) << "stage " << range.stage << " script " << s;
    }
}

TEST_F(ConversationTest, TheNpcTurnsToThePlayerAndThePlayerStops)
{
    CurrentStage = 0;
    QuestState[0] = kQuestExplained;
    GameObject* player = fieldtest::PlacePlayer(0, 300, 300);
    player->vx = 8;
    player->vdepth = 2;
    // The NPC stands at x 400 with the player at x 300, so it should face the player with facing
    // 1. After it moves to x 200, facing is 0.
    GameObject* npc = Npc(25, 400);
    StartConversation(npc, player, 0, 0);
    EXPECT_EQ(npc->facing, 1);
    EXPECT_EQ(player->vx, 0);
    EXPECT_EQ(player->vdepth, 0);
    npc->x = 200;
    StartConversation(npc, player, 0, 0);
    EXPECT_EQ(npc->facing, 0);
    EXPECT_EQ(ConvNpc, npc);
    EXPECT_EQ(ConvPlayer, player);
}

TEST_F(ConversationTest, OkAdvancesAndTheEndComesOnTheFrameAfterTheLastPage)
{
    CurrentStage = 1;
    QuestState[1] = kQuestOpen;
    // Stage 1 with mode 2 loads the four-page Massage0120.
    StartConversation(nullptr, nullptr, 2, 0);
    ASSERT_EQ(MessagePages.size(), 4u);
    // An update with no key pressed keeps page 0.
    Frame();
    EXPECT_TRUE(UpdateConversation());
    EXPECT_EQ(ConvPageIndex, 0);
    PressOk();
    EXPECT_EQ(ConvPageIndex, 1);
    // Three more presses take the index to 4, one past the last page. Here ConvActive is already 0
    // and the next update returns false.
    for (int i = 0; i < 3; ++i)
        PressOk();
    EXPECT_EQ(ConvPageIndex, 4);
    EXPECT_EQ(ConvActive, 0) << "the frame after the last page ended it";
    EXPECT_FALSE(UpdateConversation());
}

TEST_F(ConversationTest, APagesCuePlaysItsOwnEffectAndNoCueReachesPastTheBank)
{
    // The first page's cue is never heard (a cue plays as its page is turned to).
    WriteText("RESOURCE/MESSAGE/Massage0120.dat",
        "CORVA_NOMAL,0,,SE03\n1\nCORVA_NOMAL,0,,SE00\n2\nCORVA_NOMAL,0,,SE05\n3\nCORVA_NOMAL,0,,SE09\n4\n"
        "CORVA_NOMAL,0,,SE10\n5\nCORVA_NOMAL,0,,NO_SE\n6\n");
    CurrentStage = 1;
    QuestState[1] = kQuestOpen;
    // Every number a cue could name, and more.
    std::array<uint32_t, 64> before {};
    for (uint32_t n = 0; n < before.size(); ++n)
        before[n] = SeBank::PlayCount(n);
    StartConversation(nullptr, nullptr, 2, 0);
    ASSERT_EQ(MessagePages.size(), 6u);
    // A page built by hand may hold any number; only the script's keys give 0-9.
    MessagePages[5]->sound = std::numeric_limits<int32_t>::max();
    // Six presses turn to pages 1 to 5 and then end the talk.
    for (int i = 0; i < 6; ++i)
        PressOk();
    for (uint32_t n = 0; n < before.size(); ++n) {
        // The cued numbers follow SE00 → 46, SE05 → 51 and SE09 → 55. SE10 would come to 56 and is
        // not heard, and neither is page 5's huge value.
        const bool cued = n == 46 || n == 51 || n == 55;
        EXPECT_EQ(SeBank::PlayCount(n), before[n] + (cued ? 1 : 0)) << n;
    }
}

TEST_F(ConversationTest, HoldingCtrlRunsThroughPagesOnePerFrameButStopsAtAChoice)
{
    CurrentStage = 1;
    QuestState[1] = kQuestOpen;
    StartConversation(nullptr, nullptr, 2, 0);
    // With Ctrl held, the page goes up by one each frame: 0 → 1 → 2. It then stays on the third
    // page, whose two choices need an answer.
    plat::input::set_key(DIK_LCONTROL, true);
    std::vector<int32_t> pages;
    for (int i = 0; i < 5; ++i) {
        Frame();
        UpdateConversation();
        pages.push_back(ConvPageIndex);
    }
    plat::input::set_key(DIK_LCONTROL, false);
    EXPECT_EQ(pages, (std::vector<int32_t> { 1, 2, 2, 2, 2 }));
    // OK answers the choice, and one more frame moves on to the fourth page.
    PressOk();
    Frame();
    UpdateConversation();
    EXPECT_EQ(ConvPageIndex, 3);
}

TEST_F(ConversationTest, TheChoiceCursorWrapsBothWays)
{
    CurrentStage = 0;
    QuestState[0] = kQuestExplained;
    PartyStoryFlags = StoryFlagSaveQuit;
    GameObject* player = fieldtest::PlacePlayer(0, 300, 300);
    // With StoryFlagSaveQuit set, NPC 28 opens script 3, the save menu with three choices.
    StartConversation(Npc(28, 340), player, 0, 0);
    ASSERT_EQ(ConvScript, 3);
    Press(DIK_UP, Update);
    EXPECT_EQ(ConvChoice, 2) << "up from the first choice goes to the last";
    Press(DIK_DOWN, Update);
    EXPECT_EQ(ConvChoice, 0) << "down from the last goes to the first";
    Press(DIK_DOWN, Update);
    EXPECT_EQ(ConvChoice, 1);
    Press(DIK_Y, Update); // pad 1's up: not the talker's pad
    EXPECT_EQ(ConvChoice, 1);
}

TEST_F(ConversationTest, SavingFromTheTownMenuWritesEveryPartyMember)
{
    std::filesystem::create_directory("Save");
    CurrentScene = kSceneField;
    CurrentStage = 0;
    QuestState[0] = kQuestExplained;
    PartyStoryFlags = StoryFlagSaveQuit;
    GameObject* first = fieldtest::PlacePlayer(0, 300, 300);
    fieldtest::PlacePlayer(1, 360, 300);
    // Save slots 4 and 7 are given to the two members, so the save should write two files.
    PartySpriteSets[0].saveIndex = 4;
    PartySpriteSets[1].saveIndex = 7;
    PartyStatus[0].money = 1234;
    StartConversation(Npc(28, 340), first, 0, 0);
    // The cursor is still on choice 0 (save), so OK saves.
    PressOk();
    EXPECT_TRUE(std::filesystem::exists(CharacterFilePath(4)));
    EXPECT_TRUE(std::filesystem::exists(CharacterFilePath(7)));
    Frame();
    UpdateConversation();
    EXPECT_EQ(ConvScript, 6) << "the saved page follows";
    EXPECT_EQ(ConvActive, 1);
    // The file read back into SaveCharacters[0] must hold the money set above.
    ASSERT_EQ(LoadCharacter(&SaveCharacters[0], 4), 0u);
    EXPECT_EQ(SaveCharStatus[0].money, 1234);
    // The slots are put back to -1 so that later tests don't find them set.
    PartySpriteSets[0].saveIndex = PartySpriteSets[1].saveIndex = -1;
}

// With a plain file where the Save folder belongs, the town's save is refused out loud: the
// refusal sound and a box with the reason instead of the saved sound, and the save menu opens
// again rather than the page that says the party was saved.
TEST_F(ConversationTest, AFailedSaveFromTheTownMenuIsToldAndOffersTheMenuAgain)
{
    // A plain file named Save, where the folder belongs, makes writing under it fail.
    std::filesystem::remove_all("Save");
    {
        std::FILE* f = std::fopen("Save", "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    plat::os::clear_shown_boxes();
    CurrentScene = kSceneField;
    CurrentStage = 0;
    QuestState[0] = kQuestExplained;
    PartyStoryFlags = StoryFlagSaveQuit;
    GameObject* first = fieldtest::PlacePlayer(0, 300, 300);
    PartySpriteSets[0].saveIndex = 4;
    // 15 is the refusal sound and 44 the saved sound, going by the test's description above.
    const uint32_t refusals = SeBank::PlayCount(15);
    const uint32_t saves = SeBank::PlayCount(44);
    StartConversation(Npc(28, 340), first, 0, 0);
    PressOk();
    EXPECT_EQ(SeBank::PlayCount(15), refusals + 1);
    EXPECT_EQ(SeBank::PlayCount(44), saves);
    ASSERT_EQ(plat::os::shown_boxes().size(), 1u);
    // The box names the file that could not be written: Char04.sav for slot 4.
    EXPECT_NE(plat::os::shown_boxes()[0].text.find("Char04.sav"), std::string::npos);
    Frame();
    UpdateConversation();
    // Instead of script 6 (saved), the save menu comes back.
    EXPECT_EQ(ConvScript, 3) << "the save menu again";
    EXPECT_EQ(ConvActive, 1);
    // The plain file is removed, so later tests can create the Save folder.
    std::filesystem::remove("Save");
    PartySpriteSets[0].saveIndex = -1;
}

TEST_F(ConversationTest, LeavingByTheFirstChoiceGoesToTheStageSelect)
{
    CurrentStage = 1;
    QuestState[1] = kQuestCleared;
    // A cleared stage's talk in mode 0 asks the leave question, script 2.
    StartConversation(nullptr, nullptr, 0, 0);
    ASSERT_EQ(ConvScript, 2);
    // Thirty frames pass the half second in which the leave question takes no input.
    for (int i = 0; i < 30; ++i) {
        Frame();
        Update();
    }
    // From the stay answer (1), up reaches choice 0, "yes".
    Press(DIK_UP, Update);
    ASSERT_EQ(ConvChoice, 0);
    PressOk();
    EXPECT_EQ(FieldSubState, kFieldToStageSelect);
}

// The leave question comes up when a player reaches the first field's left end, mostly in the
// middle of a fight: it opens on staying, and no press answers it or moves its cursor in its
// first half second, the attack that was already on its way included.
TEST_F(ConversationTest, TheLeaveQuestionOpensOnStayingAndTakesNoPressInItsFirstHalfSecond)
{
    struct Case {
        const char* name;
        // Thirty frames is the half second; with 0, the presses fall inside the locked time.
        int waitFrames; // before the presses
        uint32_t move; // 0: none
        int32_t choice; // then
        int32_t subState;
        int32_t page;
    };
    const Case cases[] = {
        { "OK at once is not taken", 0, 0, 1, kFieldSetUp, 0 },
        { "nor up and OK at once", 0, DIK_UP, 1, kFieldSetUp, 0 },
        { "OK after half a second stays", 30, 0, 1, kFieldSetUp, 1 },
        { "up and OK after half a second leaves", 30, DIK_UP, 0, kFieldToStageSelect, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh field, so the previous case's sub-state and page don't
        // carry over.
        fieldtest::ResetField();
        CurrentStage = 1;
        QuestState[1] = kQuestRunning;
        GameObject* player = fieldtest::PlacePlayer(0, 60, 300);
        // Z held down as the question comes up, as by a player attacking.
        plat::input::set_key(DIK_Z, true);
        Frame();
        // Mode 1 with the player at x 60 stands for reaching the first field's left end.
        StartConversation(Npc(28, 340), player, 1, 0);
        ASSERT_EQ(ConvScript, 2);
        EXPECT_EQ(ConvChoice, 1) << "it opens on the answer that stays";
        // One update still sees Z held before it is released, as with an attack already under way.
        Update();
        plat::input::set_key(DIK_Z, false);
        for (int i = 0; i < c.waitFrames; ++i) {
            Frame();
            Update();
        }
        if (c.move != 0)
            Press(c.move, Update);
        Press(DIK_Z, Update);
        EXPECT_EQ(ConvChoice, c.choice);
        EXPECT_EQ(FieldSubState, c.subState);
        // Page 1 means the OK was taken and the question was answered; page 0 means it was
        // ignored.
        EXPECT_EQ(ConvPageIndex, c.page);
    }
}

// The conversation state set by hand before EndConversation, then the expected script, activity,
// page count, flags, field sub-state and stage quest state afterwards.
struct EndCase {
    const char* name;
    int32_t stage;
    int32_t questState;
    bool npc;
    int32_t mode;
    int32_t script;
    int32_t choice;
    // after
    int32_t nextScript;
    int32_t active;
    size_t pages;
    uint32_t flags;
    int32_t subState;
    int32_t stageState;
};

TEST_F(ConversationTest, TheEndOfAScriptMovesTheGameOn)
{
    // For example, "save menu: quit" ends script 3 on choice 1 and loads script 7 ("bye") with one
    // page. Ending script 7 itself sends the field to the title and leaves no conversation.
    const EndCase cases[] = {
        { "save menu: save", 0, kQuestExplained, true, 0, 3, 0, 6, 1, 1, 0, kFieldSetUp, kQuestExplained },
        { "save menu: quit", 0, kQuestExplained, true, 0, 3, 1, 7, 1, 1, 0, kFieldSetUp, kQuestExplained },
        { "save menu: cancel", 0, kQuestExplained, true, 0, 3, 2, 8, 1, 1, 0, kFieldSetUp, kQuestExplained },
        { "save menu: other", 0, kQuestExplained, true, 0, 3, 5, 3, 1, 1, 0, kFieldSetUp, kQuestExplained },
        { "first save talk", 0, kQuestExplained, true, 0, 5, 0, 3, 1, 1, StoryFlagSaveQuit, kFieldSetUp,
            kQuestExplained },
        { "quit", 0, kQuestExplained, true, 0, 7, 0, 1, 0, 0, 0, kFieldToTitle, kQuestExplained },
        { "weapon shop first", 0, kQuestExplained, true, 0, 10, 0, 11, 1, 0, StoryFlagWeaponShop, kFieldSetUp,
            kQuestExplained },
        { "item shop first", 0, kQuestExplained, true, 0, 16, 0, 17, 1, 0, StoryFlagItemShop, kFieldSetUp,
            kQuestExplained },
        { "armour shop opens", 0, kQuestExplained, true, 0, 13, 0, 13, 0, 0, 0, kFieldShop, kQuestExplained },
        { "town without an NPC", 0, kQuestExplained, false, 0, 3, 0, 3, 0, 0, 0, kFieldSetUp, kQuestExplained },
        { "request heard", 2, kQuestExplained, false, 0, 0, 0, 0, 0, 0, 0, kFieldSetUp, kQuestRunning },
        { "quest achieved", 2, kQuestAchieved, true, 0, 1, 0, 1, 0, 0, 0, kFieldGameClear, kQuestCleared },
        { "mode 1 only ends", 2, kQuestAchieved, true, 1, 1, 0, 1, 0, 0, 0, kFieldSetUp, kQuestAchieved },
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        fieldtest::ResetField();
        BuildItemDatabase();
        PartyStoryFlags = 0;
        fieldtest::PlacePlayer(0, 300, 300);
        CurrentStage = c.stage;
        QuestState[static_cast<size_t>(c.stage)] = c.questState;
        CurrentQuestState = c.questState;
        // The globals are set directly instead of through StartConversation, so only
        // EndConversation's effect is measured.
        ConvNpc = c.npc ? Npc(28, 340) : nullptr;
        ConvMode = c.mode;
        ConvScript = c.script;
        ConvChoice = c.choice;
        ConvActive = 1;
        EndConversation();
        EXPECT_EQ(ConvScript, c.nextScript);
        EXPECT_EQ(ConvActive, c.active);
        EXPECT_EQ(ConvPageIndex, 0);
        // This is the page count of the next script; 0 where the conversation stopped or no page
        // was loaded.
        EXPECT_EQ(MessagePages.size(), c.pages);
        EXPECT_EQ(PartyStoryFlags, c.flags);
        EXPECT_EQ(FieldSubState, c.subState);
        EXPECT_EQ(QuestState[static_cast<size_t>(c.stage)], c.stageState);
        EXPECT_EQ(ConvChoice, c.choice) << "the cursor is kept";
    }
}

TEST_F(ConversationTest, AShopKeepersFirstTalkOpensTheShopOnTheNextFrame)
{
    CurrentStage = 0;
    QuestState[0] = kQuestExplained;
    GameObject* player = fieldtest::PlacePlayer(0, 300, 300);
    // Type 31 without StoryFlagArmourShop picks script 12, the armour keeper's first talk.
    StartConversation(Npc(31, 340), player, 0, 0);
    ASSERT_EQ(ConvScript, 12);
    EXPECT_TRUE(MessagePages.empty()) << "no script 12 here: the talk has no pages";
    // The shop is set to done first, so the later kShopMenu check shows the reset that comes as
    // the shop opens.
    ShopState[0].mode = kShopDone;
    Frame();
    // The first frame finds no pages and moves on to script 13 and the armour-shop flag, while the
    // field stays in set-up. The shop opens only on the following frame.
    EXPECT_FALSE(UpdateConversation());
    EXPECT_EQ(ConvScript, 13);
    EXPECT_TRUE(HasStoryFlag(StoryFlagArmourShop));
    EXPECT_EQ(ConvActive, 1);
    EXPECT_EQ(FieldSubState, kFieldSetUp);
    Frame();
    EXPECT_FALSE(UpdateConversation());
    EXPECT_EQ(FieldSubState, kFieldShop);
    EXPECT_EQ(ShopKind, kShopArmour);
    EXPECT_EQ(ShopState[0].mode, kShopMenu) << "the shops are reset as one opens";

    // Later talks go straight to the shop.
    StartConversation(EnemyObjects[0], player, 0, 0);
    EXPECT_EQ(ConvScript, 13);
}

} // namespace
