#include "game/frontend/title_scene.h"

#include <gtest/gtest.h>

#include "game/frontend/front_end_test_frame.h"

namespace {

namespace in = plat::input;

class TitleTest : public FrontEndTestFrame {
protected:
    void SetUp() override
    {
        FrontEndTestFrame::SetUp();
        Use(RunTitleScene);
    }
    // Frames until the logo has landed and the scene waits for a button.
    void Land()
    {
        for (int i = 0; i < 400 && ScenePhase == kTitleFlight; ++i)
            Step();
        ASSERT_EQ(ScenePhase, kTitleWaiting);
    }
    void ToMenu()
    {
        Land();
        Steps(5);
        Push(DIK_Z);
        ASSERT_EQ(ScenePhase, kTitleMenu);
    }
    // Chooses the entry under the cursor; returns the result once the scene is done.
    int32_t Choose()
    {
        Push(DIK_RETURN);
        return StepsUntilResult(100);
    }
};

TEST_F(TitleTest, PicturesFlyInOneAfterAnotherAndTheLogoLands)
{
    Step();
    EXPECT_EQ(Title.flyIndex, 0);
    EXPECT_FLOAT_EQ(Title.offsets[0].x, 900.0f * 0.6f);
    EXPECT_FLOAT_EQ(Title.offsets[7].y, -900.0f);
    Land();
    EXPECT_EQ(Title.flyIndex, 7);
    for (const TitleOffset& offset : Title.offsets) {
        EXPECT_EQ(offset.x, 0.0f);
        EXPECT_EQ(offset.y, 0.0f);
    }
    EXPECT_EQ(SceneResult, kSceneRunning);
}

TEST_F(TitleTest, WithoutInputTheOpeningReturnsAfterNineHundredAndOneIdleFrames)
{
    Land();
    EXPECT_EQ(Title.idle, 0);
    EXPECT_EQ(Steps(900), kSceneRunning);
    EXPECT_EQ(Step(), kTitleToOpening);
    EXPECT_EQ(SceneInitialized, 0);
}

TEST_F(TitleTest, TheIdleCountHoldsWhileTheOptionOverlayIsOpen)
{
    Land();
    Steps(100);
    OptionOverlayHoldsInput = 1;
    Steps(1000);
    EXPECT_EQ(Title.idle, 100);
    // Nor does a push reach the scene.
    Push(DIK_Z);
    EXPECT_EQ(ScenePhase, kTitleWaiting);
    OptionOverlayHoldsInput = 0;
    EXPECT_EQ(Steps(801), kTitleToOpening);
}

TEST_F(TitleTest, AButtonInTheFirstFramesOfAStateIsIgnored)
{
    Land();
    // Down on the landing frame's successor: the pad takes it two frames later, still early.
    in::set_key(DIK_Z, true);
    Steps(2);
    in::set_key(DIK_Z, false);
    Steps(3);
    EXPECT_EQ(ScenePhase, kTitleWaiting);
    Push(DIK_Z);
    EXPECT_EQ(ScenePhase, kTitleMenu);
}

TEST_F(TitleTest, AButtonDuringTheFlightSnapsThePicturesIntoTheMenu)
{
    Steps(5);
    Push(DIK_Z);
    EXPECT_EQ(ScenePhase, kTitleMenu);
    for (const TitleOffset& offset : Title.offsets)
        EXPECT_EQ(offset.x + offset.y, 0.0f);
}

TEST_F(TitleTest, TheCursorWrapsOverTheFourEntries)
{
    ToMenu();
    Push(DIK_UP);
    EXPECT_EQ(Title.cursor, 3);
    Push(DIK_DOWN);
    EXPECT_EQ(Title.cursor, 0);
    Push(DIK_DOWN);
    Push(DIK_DOWN);
    Push(DIK_DOWN);
    Push(DIK_DOWN);
    EXPECT_EQ(Title.cursor, 0);
}

TEST_F(TitleTest, EntriesLeadToTheirResults)
{
    struct Case {
        int downs;
        int32_t result;
    };
    // With no save character, loading a game creates one instead.
    for (const Case& c : { Case { 0, kTitleNewCharacter }, Case { 1, kTitleNewCharacter }, Case { 2, kTitleKeyConfig },
             Case { 3, kTitleQuit } }) {
        ResetAll();
        ToMenu();
        for (int i = 0; i < c.downs; ++i)
            Push(DIK_DOWN);
        EXPECT_EQ(Choose(), c.result) << c.downs;
    }
}

TEST_F(TitleTest, LoadGameWithSavesLoadsTheCharactersUpToTheFirstGap)
{
    WriteSave(0, "A");
    WriteSave(1, "B");
    WriteSave(3, "D");
    ToMenu();
    EXPECT_EQ(SaveCharCount, 2);
    EXPECT_STREQ(SaveCharacters[1].name.data(), "B");
    EXPECT_EQ(Choose(), kTitleLoadGame);
}

// A damaged file is passed over, not taken for the end of the list: the characters after it stay
// in their own slots, and load game goes on to them. Only damaged files means no game to load.
TEST_F(TitleTest, ADamagedSaveIsSkippedAndTheSavesAfterItStillLoad)
{
    const auto damage = [](const char* path) {
        std::FILE* f = std::fopen(path, "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("short", f);
        std::fclose(f);
    };
    damage("Save/Char00.sav");
    WriteSave(1, "B");
    damage("Save/Char02.sav");
    WriteSave(3, "D");
    ToMenu();
    EXPECT_EQ(SaveCharCount, 4);
    EXPECT_EQ(UsableSaveCount(), 2);
    EXPECT_STREQ(SaveCharacters[1].name.data(), "B");
    EXPECT_STREQ(SaveCharacters[3].name.data(), "D");
    EXPECT_FALSE(SaveSlotUsable(0));
    EXPECT_FALSE(SaveSlotUsable(2));
    EXPECT_EQ(Choose(), kTitleLoadGame);

    ResetAll();
    std::filesystem::remove("Save/Char01.sav");
    std::filesystem::remove("Save/Char03.sav");
    ToMenu();
    EXPECT_EQ(SaveCharCount, 1);
    EXPECT_EQ(UsableSaveCount(), 0);
    EXPECT_EQ(Choose(), kTitleNewCharacter);
}

} // namespace
