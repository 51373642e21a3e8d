// A reported quest ends in the result screen, and the map-edit switch turns the town into the
// editor that writes its part file. The field has no enemy spawning and no pad-driven talking
// yet: the harness places the stage's NPC 28 in front of the player and starts the report talk.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"
#include "tests/support/test_output.h"

#include "game/field/actors/party.h"
#include "game/field/actors/spawn_queue.h"
#include "game/field/interface/conversation.h"
#include "game/field/interface/result_screen.h"
#include "game/field/records/item_record.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/map_parts.h"
#include "game/field/world/field_scene.h"
#include "game/field/world/map_editor.h"
#include "game/framework/option_file.h"
#include "game/framework/scene_globals.h"

#include "engine/core/dik_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Frame on which every test in this file enters the field; the frames kEnter + 1 and kEnter + 2
// used below count from it.
constexpr uint64_t kEnter = 5;

// Watch vectors hold one sample per frame, index 0 being frame 1, so this returns a 1-based frame:
// for values {0, 0, 5} and value 5 it gives 3. A value never seen gives size() + 1, which is past
// every real frame, so the ASSERT_LT checks below fail instead of passing.
size_t FirstFrame(const std::vector<int64_t>& values, int64_t value)
{
    return size_t(std::find(values.begin(), values.end(), value) - values.begin()) + 1;
}

// Item 82 is the reward, three of it for each member, so the test counts it per party slot.
int64_t PotionsOf(size_t slot) { return PartyStatus[slot].CountItem(ItemKindConsumable, 82); }

TEST(ResultScenario, AReportedQuestEndsInTheResultScreenAndItsReward)
{
    constexpr uint64_t kTalk = 10;
    constexpr uint64_t kIgnoredPush = 450; // while the screen animates
    constexpr uint64_t kFirstPush = 560;
    constexpr uint64_t kShot = 570;
    constexpr uint64_t kSecondPush = 580;
    constexpr uint64_t kLimit = 600;
    scenario::PartyMember archer;
    archer.job = 3;
    scenario::Script script;
    script.frame_limit = kLimit;
    // Stage 1 with its quest already achieved and two members, a default one and an archer, so the
    // reward can be checked on both.
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestAchieved, { scenario::PartyMember {}, archer } });
    // NPC 28 right in front of the sordman (set-up puts him at x 120, depth 360).
    script.on_frame(kTalk, [](const scenario::FrameView&) {
        // Takes the first free enemy slot and stops there, so exactly one NPC is placed; with no
        // free slot none is, and the talk expectation below fails.
        for (GameObject*& slot : EnemyObjects) {
            if (slot == nullptr) {
                // x 170 is 50 ahead of the sordman's 120, at his depth 360.
                slot = CreateObject(28, 0, 0, 170, 0, 360, 0, 0, 0, 0, -1);
                break;
            }
        }
        ASSERT_NE(PartyObjects[0], nullptr);
        // The talk must start on this very frame: the "talking" sample at index kTalk is frame
        // kTalk + 1.
        EXPECT_TRUE(TalkToNearbyNpc(PartyObjects[0], 1));
    });
    // Return on frames 14, 20 … 56 pages through the report; it must end before frame 60, as the
    // ASSERT_LT below requires.
    for (uint64_t frame = kTalk + 4; frame < 60; frame += 6)
        script.tap(frame, DIK_RETURN); // through the report's pages
    // Each push is held three frames. 450 falls inside the animation (opened + 2 up to opened +
    // 104), 560 after it.
    for (uint64_t frame : { kIgnoredPush, kFirstPush, kSecondPush })
        script.hold(frame, frame + 2, DIK_Z); // pad 0's button 1
    // Frame 570 lies between the first push (reward shown) and the second (finished), so the
    // picture shows the reward.
    script.capture(kShot);
    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.watch("sub", [] { return int64_t(FieldSubState); });
    script.watch("talking", [] { return int64_t(ConvActive); });
    script.watch("step", [] { return int64_t(ResultStep); });
    script.watch("result", [] { return int64_t(FieldResult); });
    script.watch("potions0", [] { return PotionsOf(0); });
    script.watch("potions1", [] { return PotionsOf(1); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    const auto& sub = result.watch("sub");
    const auto& step = result.watch("step");
    // One sample per frame up to the limit means the run did not end early, and the indexes below
    // stay in range.
    ASSERT_EQ(sub.size(), kLimit);
    EXPECT_EQ(result.watch("talking")[kTalk], 1);
    // cleared is a frame number, so index cleared - 1 is that same frame, on which the talk must
    // already be over.
    const size_t cleared = FirstFrame(sub, kFieldGameClear);
    ASSERT_LT(cleared, 60u) << "the report ends in game clear";
    EXPECT_EQ(result.watch("talking")[cleared - 1], 0);
    const size_t opened = FirstFrame(sub, kFieldResult);
    EXPECT_EQ(opened, cleared + 401) << "game clear plays for 400 frames";
    // For cleared 50: opened 451, animating from 453, waiting from 555, which is still before the
    // push at 560 that the next line asserts.
    EXPECT_EQ(FirstFrame(step, kResultAnimating), opened + 2);
    EXPECT_EQ(FirstFrame(step, kResultWaiting), opened + 104);
    ASSERT_LT(opened + 104, kFirstPush);
    // Index 455 is frame 456, after the 450 to 452 hold has ended, yet the step is still the
    // animating one.
    EXPECT_EQ(step[kIgnoredPush + 5], kResultAnimating) << "the button does nothing while it animates";
    // Index kFirstPush is frame 561, the frame after the push starts.
    EXPECT_EQ(step[kFirstPush], kResultRewardShown);
    EXPECT_EQ(step[kSecondPush], kResultFinished);

    // Rank C: a quick clear (time score 50), no chain, no combo; three of item 82 for everyone.
    EXPECT_EQ(ResultRank, 1);
    EXPECT_EQ(RewardCount, 3);
    const auto& potions0 = result.watch("potions0");
    const auto& potions1 = result.watch("potions1");
    // The reward lands between index opened - 2 (frame opened - 1) and index opened (frame opened
    // + 1).
    EXPECT_EQ(potions0[opened] - potions0[opened - 2], 3);
    EXPECT_EQ(potions1[opened] - potions1[opened - 2], 3);

    // The finished screen ends the stage: cleared, the next one open, back to the stage select.
    const size_t left = FirstFrame(result.watch("result"), 2);
    // The stage is left two frames after the second push starts, frame 582.
    EXPECT_EQ(left, kSecondPush + 2);
    EXPECT_EQ(QuestState[1], kQuestCleared);
    EXPECT_EQ(QuestState[2], kQuestOpen);
    EXPECT_NE(result.watch("scene")[left], int64_t(kSceneField));

    const scenario::Image* shot = result.frame(kShot);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*shot, "result-screen-reward"));
    scenario::SaveScreenshot(*shot, "result-screen-reward");
}

// Writes the option file into the run's folder before start. The Save folder is created first
// because the file goes inside it. The ASSERT returns from this function early if the write fails.
void SwitchMapEditOn(const std::filesystem::path& folder)
{
    OptinoData options;
    options.mapEdit = 1;
    std::filesystem::create_directories(folder / "Save");
    ASSERT_TRUE(WriteOptionFileAt(options, (folder / "Save/OptinoData.bin").string()));
}

TEST(MapEditorScenario, TheEditorPlacesAPartInTheTownAndSavesIt)
{
    constexpr uint64_t kClick = 30;
    constexpr uint64_t kSave = 40;
    constexpr int32_t kMouseX = 430, kMouseY = 250;
    std::vector<uint8_t> saved;
    MapPartImage before;
    int32_t cameraX = 0, cameraY = 0;
    {
        scenario::Script script;
        script.frame_limit = 60;
        script.before_start(SwitchMapEditOn);
        script.enter_field(kEnter, scenario::FieldParty { 0, -1, { {} } });
        for (uint64_t frame : { 20u, 22u, 24u })
            script.tap(frame, DIK_2);
        // The button is up two frames before, down for one frame, then up again: a single click at
        // (430, 250).
        script.mouse(kClick - 2, plat::input::MouseState { kMouseX, kMouseY, false, false, false });
        script.mouse(kClick, plat::input::MouseState { kMouseX, kMouseY, true, false, false });
        script.mouse(kClick + 1, plat::input::MouseState { kMouseX, kMouseY, false, false, false });
        script.tap(kSave, DIK_7);
        // Snapshot of the town's loaded parts before any edit, to compare the saved file with.
        script.on_frame(kEnter + 2, [&](const scenario::FrameView&) { before = MapParts; });
        // The camera at the click is added to the mouse position to give the new part's world
        // place, checked below.
        script.on_frame(kClick, [&](const scenario::FrameView&) {
            cameraX = CameraX;
            cameraY = CameraY;
        });
        script.watch("type", [] { return int64_t(FieldMapEditor.held.type); });
        script.watch("count", [] { return int64_t(MapParts.count); });
        scenario::Scenario game(script);
        const scenario::Result& result = game.run();
        EXPECT_EQ(result.watch("type")[25], 29) << "three pushes of the 2 key hold type 29";
        // Seven loaded parts plus the placed one.
        EXPECT_EQ(result.watch("count")[kClick], 8);
        // The bytes are copied out while the Scenario still exists; the parsing below runs after
        // the block has destroyed it.
        const std::string bytes = game.read_file("resource\\MAPDATA\\stage00\\field00_00P.pat");
        saved.assign(bytes.begin(), bytes.end());
        EXPECT_TRUE(result.wrote("resource/MAPDATA/stage00/field00_00P.pat"));
    }
    MapPartImage written;
    ASSERT_TRUE(ParseMapParts(saved, written));
    EXPECT_EQ(written.count, 8);
    EXPECT_EQ(written.width, before.width);
    EXPECT_EQ(written.height, before.height);
    EXPECT_EQ(written.reserved, before.reserved);
    // The first seven parts must come back byte for byte; memcmp also compares any padding inside
    // MapPart.
    EXPECT_TRUE(std::equal(before.parts.begin(), before.parts.begin() + 7, written.parts.begin(),
        [](const MapPart& a, const MapPart& b) { return std::memcmp(&a, &b, sizeof a) == 0; }));
    const MapPart& added = written.parts[7];
    EXPECT_EQ(added.type, 29);
    // Screen x and y become world x and z, with height 0: with the camera at (0, 0) the part lands
    // at (430, 0, 250).
    EXPECT_EQ(added.x, float(cameraX + kMouseX));
    EXPECT_EQ(added.y, 0.0f);
    EXPECT_EQ(added.z, float(cameraY + kMouseY));
}

// Each run in a process of its own: pictures that the shop and the field share are still held
// when the engine stops, so a second run in one process would find them leaked.
TEST(MapEditorScenario, WithTheSwitchOffTheTownQueuesAPlacedPart)
{
    // Type 29 at x 430, depth 250, the same part the editor test places with the camera at the
    // origin.
    const MapPart placed { 29, 430, 0, 250 };
    scenario::Script play;
    play.frame_limit = 8;
    // No option file is written here, so map edit stays off. The part file is built directly with
    // the editor's add and save calls on stage 0's parts.
    play.before_start([&](const std::filesystem::path&) {
        // The town's part file as the editor leaves it after one placement and a save.
        MapPartImage town;
        ASSERT_TRUE(LoadMapParts(town, 0, 0, 0));
        MapEditor editor { &town };
        AddMapPart(editor, placed);
        ASSERT_TRUE(SaveMapParts(town, 0, 0, 0));
    });
    play.enter_field(kEnter, scenario::FieldParty { 0, -1, { {} } });
    bool requested = false;
    // One frame after entry the town's spawn queue must already hold the saved part; requested is
    // read after the run.
    play.on_frame(kEnter + 1, [&](const scenario::FrameView&) {
        requested = std::any_of(SpawnQueue.begin(), SpawnQueue.end(),
            [&](const SpawnRequest& r) { return r.type == 29 && r.x == 430 && r.depth == 250; });
    });
    scenario::Scenario game(play);
    game.run();
    EXPECT_TRUE(requested);
}

TEST(MapEditorScenario, HoveredPartBlinksUnderTheHeldPart)
{
    // The town's NPC 28 stands at (500, 260); the cursor rests near it holding type 29. The
    // hovered part shows for 15 editor frames out of 30.
    constexpr uint64_t kShown = 40, kHidden = 55;
    scenario::Script script;
    script.frame_limit = kHidden;
    script.before_start(SwitchMapEditOn);
    script.enter_field(kEnter, scenario::FieldParty { 0, -1, { {} } });
    for (uint64_t frame : { 20u, 22u, 24u })
        script.tap(frame, DIK_2);
    // The cursor rests at (520, 250), near NPC 28 at (500, 260), from frame 10 on.
    script.mouse(10, plat::input::MouseState { 520, 250, false, false, false });
    script.capture(kShown);
    script.capture(kHidden);
    // Pointer difference turns the hovered part into its index in MapParts.parts.
    script.watch("hovered", [] { return int64_t(FieldMapEditor.hovered - MapParts.parts.data()); });
    script.watch("blink", [] { return int64_t(FieldMapEditor.frameCounter % 30); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    // Index kShown - 1 is frame kShown itself, the captured one; editor counts below 15 show the
    // hovered part, 15 to 29 hide it.
    EXPECT_EQ(result.watch("hovered")[kShown - 1], 1) << "entry 1 is NPC 28";
    EXPECT_LT(result.watch("blink")[kShown - 1], 15);
    EXPECT_GE(result.watch("blink")[kHidden - 1], 15);
    const scenario::Image* shown = result.frame(kShown);
    const scenario::Image* hidden = result.frame(kHidden);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*shown, "map-editor-hovered-shown"));
    scenario::SaveScreenshot(*shown, "map-editor");
    EXPECT_TRUE(scenario::MatchesGolden(*hidden, "map-editor-hovered-hidden"));
}

} // namespace
