/*
 * Drives the option overlay through whole dispatcher frames with scene 6 current, so no scene runs
 * and only the overlay reacts to input. Each test starts from a reset overlay, a fresh sound
 * manager at music 70 and effects 100, and its own folder, so the option file exists only once
 * something writes it. The tests trace the slide timing, volume steps and their writes, values
 * taken from the file, slow play's frame rate, and the single failure box.
 */
#include "game/scenes/option_overlay.h"

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "game/framework/bgm.h"
#include "game/framework/sound_manager.h"
#include "game/scenes/scene_test_frame.h"
#include "platform/os/os.h"

namespace {

namespace in = plat::input;

class OptionOverlayTest : public SceneTestFrame {
protected:
    void SetUp() override
    {
        SceneTestFrame::SetUp();
        sound_ = std::make_unique<SoundManager>();
        sound_->SetBgmVolume(70.0f);
        sound_->SetSeVolume(100.0f);
        Bgm::Reset();
        // Scene 6 has no run function, so the frames exercise the overlay alone.
        CurrentScene = kSceneNone;
    }
    void TearDown() override
    {
        sound_.reset();
        Bgm::Reset();
        // Slow play changes the frame rate; it is put back so later tests start at 60.
        AppSetFrameRate(60);
        SceneTestFrame::TearDown();
    }
    static OptionOverlay& Overlay() { return GetOptionOverlay(); }
    // One frame with F1 down is enough, since the overlay reacts to the push, not to holding.
    static void PressF1()
    {
        in::set_key(DIK_F1, true);
        GameFrame();
        in::set_key(DIK_F1, false);
    }
    static OptinoData FileRecord()
    {
        // Filled with -1 so that a read which fills nothing shows -1 rather than a plausible
        // value.
        OptinoData data { -1, -1, -1, -1, -1, -1, -1, -1 };
        ReadOptionFileAt(data, "Save/OptinoData.bin");
        return data;
    }
    std::unique_ptr<SoundManager> sound_;
};

TEST_F(OptionOverlayTest, WindowSlidesInOverTwentyFramesAndOutOverTwenty)
{
    GameFrame();
    EXPECT_EQ(Overlay().slide, OptionOverlay::kHidden);
    PressF1();
    EXPECT_EQ(Overlay().state, OptionOverlay::kOpening);
    int frames = 1;
    while (Overlay().slide < 0 && frames < 100) {
        GameFrame();
        ++frames;
    }
    // The F1 frame already moved the slide to -190; nineteen more steps of 10 reach 0, so 20
    // frames in all.
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(Overlay().state, OptionOverlay::kOpen);

    PressF1();
    EXPECT_EQ(Overlay().state, OptionOverlay::kClosing);
    // The closing state is not closed, so Draw still pushes toward 0 and the window stays put.
    EXPECT_EQ(Overlay().slide, 0);
    GameFrames(4);
    EXPECT_EQ(Overlay().state, OptionOverlay::kClosed);
    // The first of the four frames turns closing into closed and steps to -10; three more make
    // -40.
    EXPECT_EQ(Overlay().slide, -40);

    // F1 while it slides out opens it again from where it is.
    PressF1();
    // The reopening frame already steps from -40 back to -30, and three more frames reach 0.
    EXPECT_EQ(Overlay().slide, -30);
    GameFrames(3);
    EXPECT_EQ(Overlay().slide, 0);
    EXPECT_EQ(Overlay().state, OptionOverlay::kOpen);

    // The closing frame holds the window; then it slides out.
    PressF1();
    EXPECT_EQ(Overlay().slide, 0);
    frames = 0;
    while (Overlay().slide > OptionOverlay::kHidden && frames < 100) {
        GameFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    // Two increments per Update keep the counter even.
    EXPECT_EQ(Overlay().frameCounter % 2, 0u);
}

TEST_F(OptionOverlayTest, PadZeroChangesVolumesInStepsOfTenAndEachChangeIsWritten)
{
    GameFrame();
    EXPECT_EQ(Overlay().options.musicVolume, 70);
    EXPECT_EQ(Overlay().options.seVolume, 100);
    // No file yet: the volumes come from the sound manager, and Init writes nothing.
    EXPECT_FALSE(std::filesystem::exists("Save/OptinoData.bin"));

    // Closed, the arrows belong to the scene.
    Press(DIK_LEFT);
    EXPECT_EQ(Overlay().options.musicVolume, 70);

    PressF1();
    GameFrame();
    ASSERT_EQ(Overlay().state, OptionOverlay::kOpen);
    Press(DIK_LEFT);
    // A press spans six frames, yet the volume moves one step, since the pad reports the push
    // once.
    EXPECT_EQ(Overlay().options.musicVolume, 60);
    EXPECT_FLOAT_EQ(sound_->bgmVolume, 60.0f);
    EXPECT_FLOAT_EQ(Bgm::Volume(), 60.0f);
    EXPECT_EQ(FileRecord().musicVolume, 60);

    for (int i = 0; i < 6; ++i)
        Press(DIK_RIGHT);
    // Six steps from 60 would make 120; the clamp stops at 100 after four.
    EXPECT_EQ(Overlay().options.musicVolume, 100);
    EXPECT_EQ(FileRecord().musicVolume, 100);

    Press(DIK_DOWN);
    EXPECT_EQ(Overlay().cursor, 1);
    Press(DIK_RIGHT);
    // Already at 100, the step is refused and nothing is written.
    EXPECT_EQ(Overlay().options.seVolume, 100);
    for (int i = 0; i < 11; ++i)
        Press(DIK_LEFT);
    // Ten steps reach 0 and the eleventh is refused.
    EXPECT_EQ(Overlay().options.seVolume, 0);
    EXPECT_FLOAT_EQ(sound_->seVolume, 0.0f);
    EXPECT_EQ(FileRecord().seVolume, 0);
    EXPECT_EQ(FileRecord().musicVolume, 100);
    Press(DIK_UP);
    EXPECT_EQ(Overlay().cursor, 0);
}

TEST_F(OptionOverlayTest, FileValuesAreAppliedAndSlowPlayStartsAfterTheFirstClose)
{
    ASSERT_TRUE(WriteOptionFileAt({ 30, 250, 100, 0, 0, 0, 0, 1 }, "Save/OptinoData.bin"));
    GameFrame();
    EXPECT_EQ(Overlay().options.musicVolume, 30);
    // The file holds 250; the test expects the read to clamp it to the maximum.
    EXPECT_EQ(Overlay().options.seVolume, 100); // clamped
    EXPECT_FLOAT_EQ(sound_->bgmVolume, 30.0f);
    EXPECT_FLOAT_EQ(Bgm::Volume(), 30.0f);

    AppSetFrameRate(60);
    PressF1();
    GameFrame();
    // Opening with slow play on sets 60; Init set no rate, so slow play only takes effect on the
    // close that follows.
    EXPECT_EQ(AppGetFrameRate(), 60u);
    PressF1();
    GameFrame();
    EXPECT_EQ(AppGetFrameRate(), 5u);
    PressF1();
    GameFrame();
    EXPECT_EQ(AppGetFrameRate(), 60u);

    // The end of the run writes the record back, clamped.
    Overlay().Shutdown();
    EXPECT_EQ(FileRecord().seVolume, 100);
    EXPECT_EQ(FileRecord().slowPlay, 1);
}

// A long option file is the player's all the same: its record is applied, and the exit writes the
// player's volumes back rather than the defaults.
TEST_F(OptionOverlayTest, ALongFileKeepsThePlayersVolumesThroughTheExit)
{
    ASSERT_TRUE(WriteOptionFileAt({ 30, 40, 100, 0, 0, 0, 0, 0 }, "Save/OptinoData.bin"));
    // 4097 bytes, far past the record, yet its fields are still read.
    std::filesystem::resize_file("Save/OptinoData.bin", 4097);
    GameFrame();
    EXPECT_EQ(Overlay().options.musicVolume, 30);
    EXPECT_EQ(Overlay().options.seVolume, 40);
    EXPECT_FLOAT_EQ(sound_->bgmVolume, 30.0f);
    EXPECT_FLOAT_EQ(sound_->seVolume, 40.0f);

    Overlay().Shutdown();
    EXPECT_EQ(FileRecord().musicVolume, 30);
    EXPECT_EQ(FileRecord().seVolume, 40);
}

TEST_F(OptionOverlayTest, AFailedWriteIsShownOnce)
{
    // With the Save folder gone, every write fails.
    std::filesystem::remove_all("Save");
    plat::os::clear_shown_boxes();
    GameFrame();
    PressF1();
    GameFrame();
    Press(DIK_LEFT);
    Press(DIK_LEFT);
    ASSERT_EQ(plat::os::shown_boxes().size(), 1u);
    EXPECT_EQ(plat::os::shown_boxes()[0].text, "OptinoData書込みエラー");
    EXPECT_EQ(plat::os::shown_boxes()[0].caption, "OptinoDataが書き込めませんでした");
    // Both steps still change the record in memory, from 70 to 50, though neither reached the
    // file.
    EXPECT_EQ(Overlay().options.musicVolume, 50);
    plat::os::clear_shown_boxes();
}

} // namespace
