#include "game/frontend/new_char_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/field/records/character_file.h"
#include "game/field/records/item_database.h"
#include "game/framework/se_bank.h"
#include "game/frontend/character_panel.h"
#include "game/frontend/front_end_test_frame.h"
#include "platform/os/os.h"

namespace {

namespace in = plat::input;

class NewCharTest : public FrontEndTestFrame {
protected:
    void SetUp() override
    {
        FrontEndTestFrame::SetUp();
        Use(RunNewCharScene);
    }
    void Start(int saves = 0)
    {
        for (int i = 0; i < saves; ++i)
            WriteSave(i, "Old");
        Steps(2);
        ASSERT_EQ(State(), kNewCharMenu);
        ASSERT_EQ(SaveCharCount, saves);
    }
    static int32_t& State() { return PlayerState[0]; }
    static StatBlock& Stats() { return NewChar.preview->stats; }
    void MenuEntry(int entry)
    {
        for (int i = NewChar.menuCursor; i != entry; i = (i + 1) % kNewCharMenuEntries)
            Push(DIK_DOWN);
        Push(DIK_RETURN);
    }
    void Type(int count) // button 1 of pad 0 adds the character under the cursor
    {
        for (int i = 0; i < count; ++i)
            Push(DIK_Z);
    }
    // A name of one character, finished, and the prompt answered: the slot choice.
    void ToSlotChoice()
    {
        MenuEntry(0);
        Type(1);
        Push(DIK_V); // button 4 ends the name
        MenuEntry(3);
        Steps(60);
        Push(DIK_RETURN);
        ASSERT_EQ(State(), kNewCharSlot);
    }
    // The same, then the overwrite question up to its delay.
    void ToOverwriteQuestion()
    {
        ASSERT_NO_FATAL_FAILURE(ToSlotChoice());
        Push(DIK_RETURN);
        ASSERT_EQ(State(), kNewCharOverwrite);
    }
};

TEST_F(NewCharTest, ThePreviewStartsAsANewJobZeroCharacterWithItsEquipment)
{
    Start();
    ASSERT_NE(NewChar.preview, nullptr);
    EXPECT_EQ(NewChar.preview, &ObjectPool[0]);
    EXPECT_EQ(NewChar.preview->active, 1);
    EXPECT_EQ(Stats().statusPoints, 30);
    EXPECT_EQ(Stats().maxHp, 50);
    EXPECT_EQ(NewChar.preview->type, 0);
    EXPECT_EQ(NewChar.previewStatus->weapon, GetStartingEquipment(0, 0));
    EXPECT_EQ(NewChar.previewStatus->CountItem(0, static_cast<uint32_t>(GetStartingEquipment(0, 0))), 1);
}

TEST_F(NewCharTest, RaisingCostsOneUpToTenThenTwoAndLoweringRefundsTheSame)
{
    Start();
    MenuEntry(2);
    ASSERT_EQ(State(), kNewCharPoints);
    for (int i = 0; i < 9; ++i)
        Push(DIK_RIGHT);
    EXPECT_EQ(Stats().str, 10);
    EXPECT_EQ(Stats().statusPoints, 21);
    Push(DIK_RIGHT);
    EXPECT_EQ(Stats().str, 11);
    EXPECT_EQ(Stats().statusPoints, 19);
    Push(DIK_LEFT);
    EXPECT_EQ(Stats().str, 10);
    EXPECT_EQ(Stats().statusPoints, 21);
    // OK raises too, and cancel lowers on a stat row.
    Push(DIK_Z);
    EXPECT_EQ(Stats().str, 11);
    Push(DIK_X);
    EXPECT_EQ(Stats().str, 10);
}

TEST_F(NewCharTest, AStatOfOneCannotBeLoweredNorPointsSpentBelowZero)
{
    Start();
    MenuEntry(2);
    Push(DIK_DOWN); // Vit
    Push(DIK_LEFT);
    EXPECT_EQ(Stats().vit, 1);
    EXPECT_EQ(Stats().statusPoints, 30);
    Stats().statusPoints = 1;
    Stats().vit = 10; // costs 2 to raise
    Push(DIK_RIGHT);
    EXPECT_EQ(Stats().vit, 10);
    EXPECT_EQ(Stats().statusPoints, 1);
}

TEST_F(NewCharTest, CancelOnTheDoneEntryRestoresThePageAsItOpened)
{
    Start();
    MenuEntry(2);
    const StatBlock before = Stats();
    Push(DIK_RIGHT);
    Push(DIK_DOWN);
    Push(DIK_RIGHT);
    Push(DIK_RIGHT);
    Push(DIK_UP);
    Push(DIK_UP); // wraps from Str to the done entry
    EXPECT_EQ(NewChar.pointsCursor, kNewCharPointsDone);
    Push(DIK_X);
    EXPECT_EQ(State(), kNewCharMenu);
    EXPECT_EQ(Stats().str, before.str);
    EXPECT_EQ(Stats().vit, before.vit);
    EXPECT_EQ(Stats().statusPoints, 30);
}

TEST_F(NewCharTest, NamesHoldNineDoubleByteOrSeventeenSingleByteCharacters)
{
    struct Case {
        int page; // pages to switch forward
        int typed;
        int32_t count;
        int32_t length;
    };
    for (const Case& c : { Case { 0, 10, 9, 18 }, Case { 2, 18, 17, 17 }, Case { 2, 3, 3, 3 } }) {
        ResetAll();
        Start();
        MenuEntry(0);
        ASSERT_EQ(State(), kNewCharName);
        for (int i = 0; i < c.page; ++i)
            Push(DIK_C);
        Type(c.typed);
        EXPECT_EQ(NewChar.nameCount, c.count) << c.typed;
        EXPECT_EQ(NewChar.nameLength, c.length) << c.typed;
        EXPECT_EQ(std::strlen(NewChar.name.data()), static_cast<size_t>(c.length));
        SceneInitialized = 0;
    }
}

TEST_F(NewCharTest, TheGridCursorWrapsAndSkipsEmptyCells)
{
    Start();
    MenuEntry(0);
    Push(DIK_UP); // row 0 -> 15
    EXPECT_EQ(NewChar.row, 15);
    Push(DIK_C);
    Push(DIK_C); // the letter page: row 0, column 0
    Push(DIK_RIGHT);
    Push(DIK_DOWN);
    Push(DIK_DOWN);
    Push(DIK_DOWN); // rows 1, 2, 3 of column 1
    Push(DIK_DOWN);
    Push(DIK_DOWN);
    Push(DIK_DOWN); // row 4, row 5 then over the empty row 6 to 7
    EXPECT_EQ(NewChar.row, 7);
    Push(DIK_RIGHT);
    Push(DIK_RIGHT);
    Push(DIK_UP); // column 3: row 6 is empty, row 5 holds X
    EXPECT_EQ(NewChar.row, 5);
    EXPECT_EQ(NewChar.column, 3);
}

TEST_F(NewCharTest, RemovingCharactersAndLeavingTheNameEntry)
{
    Start();
    MenuEntry(0);
    Type(2);
    Push(DIK_X);
    EXPECT_EQ(NewChar.nameCount, 1);
    EXPECT_EQ(NewChar.nameLength, 2);
    Push(DIK_X);
    EXPECT_EQ(NewChar.nameLength, 0);
    EXPECT_EQ(State(), kNewCharName);
    Push(DIK_X); // on an empty name: back to the menu
    EXPECT_EQ(State(), kNewCharMenu);
}

TEST_F(NewCharTest, FinishingWithoutANameIsRefused)
{
    Start();
    MenuEntry(3);
    EXPECT_EQ(State(), kNewCharMenu);
    EXPECT_EQ(NewChar.menuCursor, 0);
}

TEST_F(NewCharTest, RightOnJobZeroGivesSixAndChangesTheEquipment)
{
    Start();
    MenuEntry(1);
    ASSERT_EQ(State(), kNewCharJob);
    Push(DIK_RIGHT);
    EXPECT_EQ(PartyJob[0], 6);
    EXPECT_EQ(NewChar.preview->type, 6);
    EXPECT_EQ(NewChar.preview->ringMenu.category, 3);
    EXPECT_EQ(NewChar.previewStatus->weapon, GetStartingEquipment(6, 0));
    const int32_t oldWeapon = GetStartingEquipment(0, 0);
    if (oldWeapon != GetStartingEquipment(6, 0)) {
        EXPECT_EQ(NewChar.previewStatus->CountItem(0, static_cast<uint32_t>(oldWeapon)), 0);
    }
    Push(DIK_LEFT);
    Push(DIK_LEFT);
    EXPECT_EQ(PartyJob[0], 1);
    Push(DIK_RETURN);
    EXPECT_EQ(State(), kNewCharMenu);
}

TEST_F(NewCharTest, TheSlotChoiceOffersTheSlotAfterTheLastCharacter)
{
    struct Case {
        int saves;
        int32_t first; // the slot the choice opens on
        int32_t afterUp; // one step up from there
    };
    for (const Case& c : { Case { 0, 0, 0 }, Case { 3, 3, 2 }, Case { 10, 9, 8 } }) {
        ResetAll();
        Start(c.saves);
        MenuEntry(0);
        Type(1);
        Push(DIK_V);
        MenuEntry(3);
        ASSERT_EQ(State(), kNewCharConfirm);
        Push(DIK_RETURN); // too early: the prompt shows for 60 frames first
        EXPECT_EQ(State(), kNewCharConfirm);
        Steps(60);
        Push(DIK_RETURN);
        ASSERT_EQ(State(), kNewCharSlot);
        EXPECT_EQ(PartySaveIndex[0], c.first) << c.saves;
        Push(DIK_UP);
        EXPECT_EQ(PartySaveIndex[0], c.afterUp) << c.saves;
        Push(DIK_DOWN);
        Push(DIK_DOWN);
        EXPECT_EQ(PartySaveIndex[0], 0) << c.saves; // past the last offered slot: back to 0
        SceneInitialized = 0;
    }
}

TEST_F(NewCharTest, NoOnTheOverwriteQuestionGoesBackAndYesSavesTheCharacter)
{
    Start(1);
    ToOverwriteQuestion();
    Steps(30); // the yes/no cursor moves from frame 90 of the question
    Push(DIK_DOWN);
    EXPECT_EQ(NewChar.yesNo, 1);
    Push(DIK_RETURN);
    EXPECT_EQ(State(), kNewCharSlot);
    EXPECT_FALSE(std::filesystem::exists("Save/Char01.sav"));

    Push(DIK_RETURN);
    ASSERT_EQ(State(), kNewCharOverwrite);
    EXPECT_EQ(NewChar.yesNo, 0);
    Push(DIK_RETURN);
    EXPECT_EQ(State(), kNewCharSaved);
    EXPECT_EQ(StepsUntilResult(70), 1);
    EXPECT_EQ(SceneInitialized, 0);
    EXPECT_EQ(ObjectPool[0].active, 0);

    std::ifstream file("Save/Char01.sav", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    GameObject saved;
    CharStatus status;
    ASSERT_TRUE(DecodeCharacterFile(bytes, saved, status).ok);
    EXPECT_STREQ(saved.name.data(), "あ");
    EXPECT_EQ(saved.type, 0);
    EXPECT_EQ(saved.stats.statusPoints, 30);
    EXPECT_EQ(status.weapon, GetStartingEquipment(0, 0));
    EXPECT_EQ(status.selectedSkill, status.skills[0].id);
    EXPECT_GE(status.skills[0].level, 0);
}

// A damaged save keeps its place in the list: the choice opens on the new slot after it, as it
// never opens on a file, and the damaged one can be chosen and is replaced only after yes.
TEST_F(NewCharTest, ADamagedSaveIsOfferedInItsPlaceAndReplacedOnlyAfterYes)
{
    WriteSave(0, "Old");
    {
        std::ofstream damaged("Save/Char01.sav", std::ios::binary);
        damaged << "not a character";
    }
    Steps(2);
    ASSERT_EQ(SaveCharCount, 2);
    ASSERT_NO_FATAL_FAILURE(ToSlotChoice());
    EXPECT_EQ(PartySaveIndex[0], 2);
    Push(DIK_UP);
    EXPECT_EQ(PartySaveIndex[0], 1);
    Push(DIK_RETURN);
    ASSERT_EQ(State(), kNewCharOverwrite);
    EXPECT_EQ(std::filesystem::file_size("Save/Char01.sav"), 15u);
    Push(DIK_RETURN);
    ASSERT_EQ(State(), kNewCharSaved);
    EXPECT_EQ(std::filesystem::file_size("Save/Char01.sav"), kCharacterFileBytes);
}

// A save that cannot be written is no success: the refusal sound instead of the confirmation,
// a message box with the reason, the slot choice again with the character still there, and the
// file that was in the slot untouched. Once the folder is back, the same character saves.
TEST_F(NewCharTest, AFailedSaveIsToldAndCanBeTriedAgain)
{
    namespace fs = std::filesystem;
    Start(1);
    const std::vector<uint8_t> before = [] {
        std::ifstream file("Save/Char00.sav", std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }();
    // A plain file where the folder belongs stops every writer, whoever runs the test.
    fs::rename("Save", "Save.away");
    std::ofstream("Save") << "not a folder";
    plat::os::clear_shown_boxes();

    ASSERT_NO_FATAL_FAILURE(ToSlotChoice());
    Push(DIK_UP); // slot 0, the existing character
    Push(DIK_RETURN);
    ASSERT_EQ(State(), kNewCharOverwrite);
    const uint32_t refusals = SeBank::PlayCount(15);
    const uint32_t confirmations = SeBank::PlayCount(44);
    Push(DIK_RETURN);
    EXPECT_EQ(State(), kNewCharSlot);
    EXPECT_EQ(PartySaveIndex[0], 0);
    EXPECT_EQ(SeBank::PlayCount(15), refusals + 1);
    EXPECT_EQ(SeBank::PlayCount(44), confirmations);
    ASSERT_EQ(plat::os::shown_boxes().size(), 1u);
    EXPECT_EQ(plat::os::shown_boxes()[0].caption, "セーブエラー");
    EXPECT_NE(plat::os::shown_boxes()[0].text.find("Char00.sav"), std::string::npos);
    EXPECT_NE(plat::os::shown_boxes()[0].text.find("Saveフォルダの場所にファイルがあります"), std::string::npos);
    EXPECT_STREQ(NewChar.preview->name.data(), "あ");

    fs::remove("Save");
    fs::rename("Save.away", "Save");
    {
        std::ifstream file("Save/Char00.sav", std::ios::binary);
        EXPECT_EQ(
            std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()), before);
    }
    Push(DIK_RETURN);
    ASSERT_EQ(State(), kNewCharOverwrite);
    Push(DIK_RETURN);
    EXPECT_EQ(State(), kNewCharSaved);
    EXPECT_EQ(SeBank::PlayCount(44), confirmations + 1);
    EXPECT_EQ(plat::os::shown_boxes().size(), 1u);
    GameObject saved;
    ASSERT_EQ(LoadCharacter(&saved, 0), kCharacterLoaded);
    EXPECT_STREQ(saved.name.data(), NewChar.preview->name.data());
}

TEST_F(NewCharTest, CancelInTheMenuLeavesWithoutSaving)
{
    Start();
    in::set_key(DIK_X, true);
    Steps(2);
    EXPECT_EQ(State(), kNewCharCancelled);
    EXPECT_EQ(StepsUntilResult(3), 1);
    in::set_key(DIK_X, false);
    EXPECT_FALSE(std::filesystem::exists("Save/Char00.sav"));
}

TEST_F(NewCharTest, WhileTheOptionOverlayIsOpenTheSceneTakesNoInput)
{
    Start();
    OptionOverlayHoldsInput = 1;
    Push(DIK_DOWN);
    Push(DIK_X);
    EXPECT_EQ(NewChar.menuCursor, 0);
    EXPECT_EQ(State(), kNewCharMenu);
}

} // namespace
