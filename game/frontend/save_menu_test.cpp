/*
 * Tests the save menu through the front-end test frame: each entry's result, saving into the
 * recorded slots, cancelling the confirmation, and a save that fails. Players are built directly
 * in the party tables, and slot files are read back with LoadCharacter.
 */
#include "game/frontend/save_menu.h"

#include <gtest/gtest.h>

#include "game/framework/se_bank.h"
#include "game/frontend/front_end_test_frame.h"
#include "platform/os/os.h"

namespace {

class SaveMenuTest : public FrontEndTestFrame {
protected:
    void SetUp() override
    {
        FrontEndTestFrame::SetUp();
        Use(RunSaveMenu);
    }
    // A live player with the name and level, saved into the slot its sprite set records.
    GameObject* Player(size_t p, const char* name, int32_t level, int32_t slot)
    {
        GameObject* o = CreateObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        std::snprintf(o->name.data(), o->name.size(), "%s", name);
        o->stats.level = level;
        PartyObjects[p] = o;
        // SaveLiveParty writes to the sprite set's saveIndex; a slot of -1 means the player is
        // skipped.
        PartySpriteSets[p].saveIndex = slot;
        return o;
    }
    // A push that stops stepping once the scene returns its result (a further frame would start it
    // again).
    int32_t PushForResult(uint32_t key)
    {
        int32_t result = kSceneRunning;
        // The key is held for up to three steps, then released for up to three more. Stepping
        // stops as soon as a result other than running comes back.
        for (bool down : { true, false }) {
            plat::input::set_key(key, down);
            for (int i = 0; i < 3 && result == kSceneRunning; ++i)
                result = Step();
        }
        plat::input::set_key(key, false);
        return result;
    }
    static int32_t SavedLevel(int32_t slot)
    {
        GameObject loaded;
        // -1 marks a slot whose file could not be loaded.
        return LoadCharacter(&loaded, slot) == 0 ? loaded.stats.level : -1;
    }
};

TEST_F(SaveMenuTest, EntriesAndCancelLeadToTheirResults)
{
    struct Case {
        std::initializer_list<uint32_t> keys;
        int32_t result;
    };
    for (const Case& c : {
             // Down then OK picks entry 1 (result 0) and two downs pick entry 2 (result 1). Up
             // from entry 0 also reaches entry 2.
             Case { { DIK_DOWN, DIK_Z }, kSaveMenuToStageSelect },
             Case { { DIK_DOWN, DIK_DOWN, DIK_Z }, kSaveMenuToTitle },
             Case { { DIK_UP, DIK_Z }, kSaveMenuToTitle }, // the cursor wraps
             Case { { DIK_DOWN, DIK_DOWN, DIK_X }, kSaveMenuToStageSelect }, // cancel, from any entry
             Case { { DIK_ESCAPE }, kSaveMenuToStageSelect },
         }) {
        // Each case starts a fresh scene, and its first step runs Init.
        ResetAll();
        Step();
        int32_t result = kSceneRunning;
        for (uint32_t key : c.keys) {
            ASSERT_EQ(result, kSceneRunning);
            result = PushForResult(key);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(SceneInitialized, 0);
    }
}

TEST_F(SaveMenuTest, TwoCharactersOfOneNameAreEachSavedIntoTheirOwnSlot)
{
    WriteSave(0, "TWIN");
    WriteSave(1, "TWIN");
    WriteSave(2, "OTHER");
    ClearObjectPool();
    // Both twins carry one name, but each is saved by its own slot, so slot 1 gets level 7 and
    // slot 0 gets level 9.
    Player(0, "TWIN", 7, 1);
    Player(1, "TWIN", 9, 0);
    // A player with slot -1 is not saved, so no fourth file appears.
    Player(2, "NOSLOT", 5, -1);
    Step();
    Push(DIK_Z); // save
    EXPECT_EQ(ScenePhase, kSaveMenuConfirm);
    // Before OK, slot 0 still holds the level it was written with.
    EXPECT_EQ(SavedLevel(0), NewCharacterStats.level);
    Push(DIK_Z); // OK
    EXPECT_EQ(ScenePhase, kSaveMenuChoosing);
    EXPECT_EQ(SceneCursor, 0);
    EXPECT_EQ(SavedLevel(1), 7);
    EXPECT_EQ(SavedLevel(0), 9);
    EXPECT_EQ(SavedLevel(2), NewCharacterStats.level);
    EXPECT_EQ(SavedLevel(3), -1);
    // Reading the saves back finds the same three characters written at the start.
    EXPECT_EQ(SaveCharCount, 3);
}

TEST_F(SaveMenuTest, TheConfirmationCancelledSavesNothingAndGoesBackToTheFirstEntry)
{
    WriteSave(0, "A");
    ClearObjectPool();
    Player(0, "A", 12, 0);
    Step();
    // X and Escape each cancel the confirmation and return to entry 0.
    for (uint32_t cancel : { DIK_X, DIK_ESCAPE }) {
        Push(DIK_Z);
        ASSERT_EQ(ScenePhase, kSaveMenuConfirm);
        Push(cancel);
        EXPECT_EQ(ScenePhase, kSaveMenuChoosing);
        EXPECT_EQ(SceneCursor, 0);
    }
    Push(DIK_Z);
    // Taking the confirmation's CANCEL entry with OK also saves nothing and returns to entry 0.
    Push(DIK_DOWN); // CANCEL
    EXPECT_EQ(SceneCursor, 1);
    Push(DIK_Z);
    EXPECT_EQ(ScenePhase, kSaveMenuChoosing);
    EXPECT_EQ(SceneCursor, 0);
    EXPECT_EQ(SavedLevel(0), NewCharacterStats.level);
}

TEST_F(SaveMenuTest, ASaveThatCannotBeWrittenLeavesTheMenuRunning)
{
    WriteSave(0, "A");
    ClearObjectPool();
    Player(0, "A", 12, 0);
    Player(1, "B", 14, 1);
    // A folder where slot 1's file belongs cannot be replaced by a file.
    std::filesystem::create_directories(CharacterFilePath(1));
    plat::os::clear_shown_boxes();
    const uint32_t refusals = SeBank::PlayCount(15);
    Step();
    Push(DIK_Z);
    Push(DIK_Z);
    // Slot 0 is still written although slot 1 fails, because SaveLiveParty goes on after a
    // failure.
    EXPECT_EQ(SavedLevel(0), 12);
    EXPECT_EQ(ScenePhase, kSaveMenuChoosing);
    EXPECT_EQ(SceneResult, kSceneRunning);
    // The player is told, with the slot and the reason, and can choose to save again.
    EXPECT_EQ(SeBank::PlayCount(15), refusals + 1);
    ASSERT_EQ(plat::os::shown_boxes().size(), 1u);
    EXPECT_NE(plat::os::shown_boxes()[0].text.find("Char01.sav"), std::string::npos);
    EXPECT_NE(plat::os::shown_boxes()[0].text.find("セーブファイルの場所にフォルダがあります"), std::string::npos);
}

} // namespace
