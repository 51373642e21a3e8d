// A level-0 sordman holds the weak attack against one hopper on stage 1 with auto fire and the
// invincible switch on: the field's part file holds that hopper alone, just in front of where he
// enters. The hopper dies, its 12 experience make him level 1 (not more), the level-up sound
// plays once and the enemy table is empty afterwards.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/map_parts.h"
#include "game/framework/option_file.h"
#include "game/framework/se_bank.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace plat::input::dik;

constexpr uint64_t kEnter = 5;
constexpr uint64_t kPlace = kEnter + 2;
// Where the sordman enters stage 1's first field.
constexpr float kEntryX = 120;
constexpr float kEntryDepth = 360;
constexpr uint64_t kHitShown = 13;

int64_t LiveEnemies()
{
    int64_t count = 0;
    for (const GameObject* enemy : EnemyObjects)
        count += enemy != nullptr ? 1 : 0;
    return count;
}

TEST(EnemyScenario, AHeldWeakAttackKillsAHopperAndLevelsTheSordmanOnce)
{
    scenario::Script script;
    script.frame_limit = 400;
    script.before_start([](const std::filesystem::path&) {
        OptinoData options;
        options.autoFire = 1;
        options.invincible = 1;
        options.drawHitBoxes = 1;
        scenario::WriteOptions(options);
        scenario::KeepOnlyParts(1, 0, 0, { MapPart { 32, kEntryX + 60, 0, kEntryDepth } });
    });
    StatBlock strong = NewCharacterStats;
    strong.str = 60;
    script.enter_field(
        kEnter, scenario::FieldParty { 1, kQuestRunning, { scenario::PartyMember { 0, 0, 0, "Tessa", strong } } });
    script.hold(kPlace + 2, 400, DIK_Z);
    script.capture(kHitShown);
    script.watch("enemies", LiveEnemies);
    script.watch("hopperHp", [] { return int64_t(EnemyObjects[0] != nullptr ? EnemyObjects[0]->stats.hp : -1); });
    script.watch("exp", [] { return scenario::PlayerStat(0, &StatBlock::exp); });
    script.watch("level", [] { return scenario::PlayerStat(0, &StatBlock::level); });
    script.watch("levelUpSound", [] { return int64_t(SeBank::PlayCount(4)); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    // The first blow lands on frame 12; the next frame shows it: outlines, popup, sparks, gauge.
    const auto& hp = result.watch("hopperHp");
    ASSERT_GT(hp.size(), kHitShown);
    EXPECT_LT(hp[kHitShown - 2], hp[kHitShown - 3]);
    const scenario::Image* image = result.frame(kHitShown);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, "enemy-hit"));
    const auto& enemies = result.watch("enemies");
    ASSERT_EQ(enemies.size(), 400u);
    EXPECT_EQ(enemies[kPlace], 1) << "the hopper stands alone";
    EXPECT_EQ(enemies.back(), 0) << "and falls";
    EXPECT_EQ(result.watch("exp").back(), 12);
    EXPECT_EQ(result.watch("level").back(), 1);
    EXPECT_EQ(result.watch("levelUpSound").back() - result.watch("levelUpSound")[kPlace], 1);
}

} // namespace
