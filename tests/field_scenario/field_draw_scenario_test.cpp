// What the field shows around its players, on the sample resources: the exit arrows of a field
// just cleared, the body outlines of the hit-box switch, the game-over and game-clear pictures with
// the fireworks, and number popups rising over the party. Each frame is compared with its golden
// image; a run repeated with its seed draws the same frames.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

#include "game/field/interface/hud.h"
#include "game/field/interface/particles.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/field/world/field_scene.h"
#include "game/framework/option_file.h"
#include "game/framework/scene_globals.h"

#include "engine/render2d/zoro3d.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using namespace plat::input::dik;

constexpr uint64_t kEnter = 5; // the party enters after this frame

scenario::FieldParty TwoPlayers(int32_t stage, int32_t questState)
{
    scenario::PartyMember second;
    second.job = 3;
    second.look = 1;
    second.name = "Ria";
    return scenario::FieldParty { stage, questState, { scenario::PartyMember {}, second } };
}

int CountParticles(int32_t type)
{
    int count = 0;
    for (const Particle& particle : ParticlePool)
        count += particle.active != 0 && particle.type == type ? 1 : 0;
    return count;
}

// Clearing a field is about its spawn requests, not the fights: every enemy that appears falls
// at once.
void SweepEnemies(const scenario::FrameView&)
{
    for (GameObject*& enemy : EnemyObjects) {
        if (enemy != nullptr && enemy->type >= 32 && enemy->type <= 80) {
            KillObject(enemy);
            enemy = nullptr;
        }
    }
}

TEST(FieldDrawScenario, ExitArrowsShowOnceAFieldIsCleared)
{
    scenario::Script script;
    script.frame_limit = 400;
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { scenario::PartyMember {} } });
    script.every_frame(SweepEnemies);
    // A dash by the arrow key (a tap, then held) right into field 1 and on until it is cleared.
    script.hold(kEnter + 1, kEnter + 3, DIK_RIGHT);
    script.hold(kEnter + 7, 360, DIK_RIGHT);
    auto picture = std::make_shared<std::optional<scenario::Image>>();
    auto clearedAt = std::make_shared<uint64_t>(0);
    script.every_frame([picture, clearedAt](const scenario::FrameView& frame) {
        if (frame.number <= kEnter || PartyObjects[0] == nullptr)
            return;
        const bool cleared = FieldCleared[1][0][1] != 0;
        if (cleared && *clearedAt == 0)
            *clearedAt = frame.number;
        if (*clearedAt != 0 && frame.number == *clearedAt + 20)
            *picture = frame.back_buffer();
    });
    script.watch("arrows", [] { return int64_t(CountParticles(kParticleExitArrow)); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    ASSERT_NE(*clearedAt, 0u) << "field 1 was cleared";
    EXPECT_EQ(result.watch("arrows")[*clearedAt - 2], 0) << "none before the clear";
    EXPECT_GT(result.watch("arrows")[*clearedAt - 1], 0);
    EXPECT_EQ(result.watch("arrows").back(), result.watch("arrows")[*clearedAt - 1]) << "they never expire";
    ASSERT_TRUE(picture->has_value());
    EXPECT_TRUE(scenario::MatchesGolden(**picture, "field-exit-arrows"));
}

TEST(FieldDrawScenario, TheHitBoxSwitchOutlinesEveryBody)
{
    scenario::Script script;
    script.frame_limit = 12;
    script.capture(12);
    script.before_start([](const std::filesystem::path&) {
        OptinoData options;
        options.drawHitBoxes = 1;
        scenario::WriteOptions(options);
    });
    script.enter_field(kEnter, TwoPlayers(1, kQuestExplained));
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    const scenario::Image* image = result.frame(12);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, "field-hit-boxes"));
}

TEST(FieldDrawScenario, APartyDownShowsTheGameOverPicture)
{
    scenario::Script script;
    script.frame_limit = 40;
    script.capture(40);
    script.enter_field(kEnter, TwoPlayers(1, kQuestExplained));
    script.every_frame([](const scenario::FrameView& frame) {
        if (frame.number <= kEnter)
            return;
        for (GameObject* player : PartyObjects) {
            if (player == nullptr)
                continue;
            player->stats.hp = 0;
            player->action = 13;
            player->frameIndex = 5;
            player->actionTime = 101;
        }
    });
    script.watch("state", [] { return int64_t(FieldSubState); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    EXPECT_EQ(result.watch("state").back(), kFieldGameOver);
    const scenario::Image* image = result.frame(40);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, "field-game-over"));
}

scenario::Script GameClearScript()
{
    scenario::Script script;
    script.frame_limit = 60;
    script.capture(60);
    script.enter_field(kEnter, TwoPlayers(1, kQuestAchieved));
    script.on_frame(10, [](const scenario::FrameView&) { SetFieldSubState(kFieldGameClear); });
    script.watch("fireworks", [] { return int64_t(CountParticles(kParticleFirework)); });
    return script;
}

// The fireworks come from the seeded generator: with no tolerance the golden, written by an
// earlier run, checks that one seed draws one picture.
TEST(FieldDrawScenario, GameClearShowsItsPictureWithFireworksTheSameWayEachRun)
{
    scenario::Scenario game(GameClearScript());
    const scenario::Result& result = game.run();
    EXPECT_GT(result.watch("fireworks").back(), 0);
    const scenario::Image* image = result.frame(60);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, "field-game-clear", 0));
}

TEST(FieldDrawScenario, NumberPopupsRiseOverThePlayers)
{
    scenario::Script script;
    script.frame_limit = 16;
    script.capture(16);
    script.enter_field(kEnter, TwoPlayers(1, kQuestExplained));
    script.on_frame(8, [](const scenario::FrameView&) {
        SpawnPopup(PartyObjects[0], 1234, 1);
        SpawnPopup(PartyObjects[1], 56, 0);
        SpawnPopup(PartyObjects[1], 250, kPopupMoney);
    });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    const scenario::Image* image = result.frame(16);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, "field-popups"));
}

// The camera sits a little below the top of the field, so the layers leave the screen's bottom
// rows bare: the field's frame starts from a cleared target, and nothing of an earlier frame
// (nor of an earlier scene) shows there.
TEST(FieldDrawScenario, AFieldFrameCoversEveryPixelOfTheOneBefore)
{
    constexpr uint64_t kPainted = 40;
    scenario::Script script;
    script.frame_limit = kPainted + 2;
    script.enter_field(kEnter, scenario::FieldParty { 0, -1, { scenario::PartyMember {} } });
    int32_t cameraY = 0;
    script.on_frame(kPainted, [&cameraY](const scenario::FrameView&) {
        cameraY = CameraY;
        Zoro3D_Clear(0x1, 0xFFFF00FF, nullptr);
    });
    script.capture(kPainted + 1);
    scenario::Scenario run(script);
    const scenario::Image* image = run.run().frame(kPainted + 1);
    ASSERT_NE(image, nullptr);
    ASSERT_GT(cameraY, 0);
    uint64_t left = 0;
    for (uint32_t pixel : image->pixels)
        left += (pixel & 0xFFFFFF) == 0xFF00FF ? 1 : 0;
    EXPECT_EQ(left, 0u);
}

} // namespace
