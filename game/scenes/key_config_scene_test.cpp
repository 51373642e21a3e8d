#include "game/scenes/key_config_scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "game/framework/key_config_table.h"
#include "game/scenes/scene_test_frame.h"

namespace {

namespace in = plat::input;

class KeyConfigSceneTest : public SceneTestFrame {
protected:
    void SetUp() override
    {
        SceneTestFrame::SetUp();
        CurrentScene = kSceneKeyConfig;
        // The scene's first ten frames take no input.
        GameFrames(10);
    }
    static std::array<uint32_t, 6> Slots(uint32_t pad)
    {
        std::array<uint32_t, 6> slots {};
        for (uint32_t k = 0; k < 6; ++k)
            slots[k] = KeyConfig.entry[pad][k];
        return slots;
    }
    using Row = std::array<uint32_t, 6>;
};

TEST_F(KeyConfigSceneTest, OnlyPadZeroEditsAtFirstAndInputWaitsTenFrames)
{
    EXPECT_EQ(KeyConfigPads[0].state, kKeyConfigEditing);
    for (uint32_t p = 1; p < 4; ++p)
        EXPECT_EQ(KeyConfigPads[p].state, kKeyConfigDone) << p;

    // A push inside the first ten frames is not seen.
    ResetSceneDispatcher();
    CurrentScene = kSceneKeyConfig;
    in::set_key(DIK_DOWN, true);
    GameFrames(3);
    in::set_key(DIK_DOWN, false);
    GameFrames(3);
    EXPECT_EQ(KeyConfigPads[0].cursor, 0);
    EXPECT_LT(SceneFrameCounter, 10);
}

TEST_F(KeyConfigSceneTest, PushingAButtonSwapsSlotsAndMovesTheCursor)
{
    Press(DIK_X); // button 2 onto slot 1
    EXPECT_EQ(Slots(0), (Row { 2, 1, 3, 4, 5, 6 }));
    EXPECT_EQ(KeyConfigPads[0].cursor, 1);

    // The button already on the cursor's slot: nothing changes but the cursor.
    Press(DIK_Z);
    EXPECT_EQ(Slots(0), (Row { 2, 1, 3, 4, 5, 6 }));
    EXPECT_EQ(KeyConfigPads[0].cursor, 2);

    Press(DIK_F); // button 6 onto slot 3
    EXPECT_EQ(Slots(0), (Row { 2, 1, 6, 4, 5, 3 }));

    // Enter counts as button 1 for pad 0.
    Press(DIK_RETURN);
    EXPECT_EQ(Slots(0), (Row { 2, 4, 6, 1, 5, 3 }));
    EXPECT_EQ(KeyConfigPads[0].cursor, 4);

    // Up and down wrap over the seven rows.
    Press(DIK_DOWN);
    Press(DIK_DOWN);
    Press(DIK_DOWN);
    EXPECT_EQ(KeyConfigPads[0].cursor, 0);
    Press(DIK_UP);
    EXPECT_EQ(KeyConfigPads[0].cursor, kKeyConfigDoneRow);
    // Other pads' rows are untouched.
    EXPECT_EQ(Slots(1), (Row { 1, 2, 3, 4, 5, 6 }));
}

TEST_F(KeyConfigSceneTest, ConfirmingTheLastPadSavesTheTableAndEndsTheScene)
{
    // Pad 1 joins, swaps and confirms.
    Press(DIK_W);
    EXPECT_EQ(KeyConfigPads[1].state, kKeyConfigEditing);
    Press(DIK_R); // button 3 onto slot 1
    EXPECT_EQ(Slots(1), (Row { 3, 2, 1, 4, 5, 6 }));
    Press(DIK_Y); // up: row 0
    Press(DIK_Y); // up: the done row
    Press(DIK_W);
    EXPECT_EQ(KeyConfigPads[1].state, kKeyConfigDone);
    EXPECT_EQ(CurrentScene, kSceneKeyConfig);

    // Pad 0 is still editing: nothing ends yet, though the file holds pad 1's row.
    KeyConfigTable saved;
    ASSERT_TRUE(LoadKeyConfigFile(saved, "key.cfg"));
    EXPECT_EQ(saved.entry[1][0], 3u);

    Press(DIK_C); // button 3 onto pad 0's slot 1
    Press(DIK_UP);
    Press(DIK_UP);
    // The last pad done: the scene releases itself and the dispatcher moves on to the title.
    in::set_key(DIK_Z, true);
    std::vector<uint32_t> scenes;
    for (int i = 0; i < 4; ++i) {
        GameFrame();
        scenes.push_back(CurrentScene);
    }
    EXPECT_EQ(scenes, (std::vector<uint32_t> { kSceneKeyConfig, kSceneTitle, kSceneTitle, kSceneTitle }));
    in::set_key(DIK_Z, false);
    GameFrames(3);
    EXPECT_EQ(KeyConfigPads[0].state, kKeyConfigDone);
    EXPECT_EQ(SceneInitialized, 1);

    ASSERT_TRUE(LoadKeyConfigFile(saved, "key.cfg"));
    EXPECT_EQ(saved.entry[0][0], 3u);
    EXPECT_EQ(saved.entry[0][2], 1u);
    EXPECT_EQ(saved.entry[1][0], 3u);
    EXPECT_EQ(saved.entry[2][0], 1u);
    // And the title's start read it back.
    EXPECT_EQ(Slots(0), (Row { 3, 2, 1, 4, 5, 6 }));
}

TEST_F(KeyConfigSceneTest, ARowThatIsNotEachButtonOnceCannotBeConfirmed)
{
    // A hand-edited file: pad 0 has button 1 twice.
    KeyConfigTable table;
    table.entry[0] = { 1, 1, 3, 4, 5, 6, 7, 8, 9, 10 };
    ASSERT_TRUE(SaveKeyConfigFile(table, "key.cfg"));
    ResetSceneDispatcher();
    CurrentScene = kSceneKeyConfig;
    GameFrames(10);
    Press(DIK_UP);
    Press(DIK_Z);
    EXPECT_EQ(KeyConfigPads[0].state, kKeyConfigEditing);
    EXPECT_EQ(CurrentScene, kSceneKeyConfig);
}

TEST_F(KeyConfigSceneTest, HoldingPResetsEveryPadAndLeavesPadZeroOnTheDoneRow)
{
    Press(DIK_X);
    Press(DIK_W); // pad 1 joins
    Press(DIK_E);
    ASSERT_EQ(Slots(1), (Row { 2, 1, 3, 4, 5, 6 }));
    in::set_key(DIK_P, true);
    GameFrames(3);
    for (uint32_t p = 0; p < 4; ++p)
        EXPECT_EQ(Slots(p), (Row { 1, 2, 3, 4, 5, 6 })) << p;
    EXPECT_EQ(KeyConfigPads[0].state, kKeyConfigEditing);
    EXPECT_EQ(KeyConfigPads[0].cursor, kKeyConfigDoneRow);
    EXPECT_EQ(KeyConfigPads[1].state, kKeyConfigDone);
    // Still held: pad 0's cursor cannot leave the done row.
    Press(DIK_DOWN);
    EXPECT_EQ(KeyConfigPads[0].cursor, kKeyConfigDoneRow);
    in::set_key(DIK_P, false);
    GameFrames(3);
    // The reset reaches the file only when a pad confirms.
    std::ifstream file("key.cfg");
    EXPECT_FALSE(file.good());
    Press(DIK_Z);
    KeyConfigTable saved;
    saved.entry[0][0] = 2;
    ASSERT_TRUE(LoadKeyConfigFile(saved, "key.cfg"));
    EXPECT_EQ(saved.entry[0][0], 1u);
    EXPECT_EQ(saved.entry[1][0], 1u);
}

} // namespace
