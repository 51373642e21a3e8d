// The acolyte and the archer in the running game: an acolyte hurt by a frame callback heals
// himself with the shortcut's first skill, let go at once; an archer holding the weak button
// (auto fire) shoots a hopper down with arrows that each end at it.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

#include "game/field/actors/acolyte_machine.h"
#include "game/field/actors/enemies.h"
#include "game/field/actors/spawn_queue.h"
#include "game/field/interface/particles.h"
#include "game/field/records/game_object.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/framework/option_file.h"
#include "game/framework/se_bank.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using namespace plat::input::dik;

constexpr uint64_t kEnter = 5;
constexpr uint64_t kPlace = kEnter + 2;
constexpr uint64_t kArrowsPicture = 20; // two arrows on their way to the hopper
constexpr uint64_t kHealPicture = 88; // six frames into the heal particle

using scenario::FirstSeen;

TEST(AcolyteArcherScenario, AnAcolyteHealsHimselfWithTheShortcutAndLetsGoAtOnce)
{
    scenario::Script script;
    script.frame_limit = 110;
    const scenario::PartyMember acolyte { .job = 1, .level = 12, .stats = StatBlock(300, 60, 1, 1, 1, 25, 1, 1, 0) };
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { acolyte } });
    script.on_frame(30, [](const scenario::FrameView&) {
        if (PartyObjects[0] != nullptr)
            PartyObjects[0]->stats.hp = 20;
    });
    // The shortcut held, the weak button pushed once, both let go before the charge's first step.
    script.hold(40, 46, DIK_LCONTROL);
    script.hold(42, 44, DIK_Z);
    script.capture(kHealPicture);
    script.watch("action", [] { return scenario::PlayerValue(0, &GameObject::action); });
    script.watch("hp", [] { return scenario::PlayerStat(0, &StatBlock::hp); });
    script.watch("sp", [] { return scenario::PlayerStat(0, &StatBlock::sp); });
    script.watch("charge", [] { return int64_t(ChargeLevel[0]); });
    script.watch("heal", [] { return int64_t(SeBank::PlayCount(28)); });
    script.watch("amount", [] {
        GameObject* p = PartyObjects[0];
        return p != nullptr ? int64_t(std::max(1, (p->stats.level + p->GetInt()) * 16 / 20)) : -1;
    });
    script.watch("effect", [] { return scenario::PlayerEffect(0); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    const auto& action = result.watch("action");
    const uint64_t start = FirstSeen(action, 40, 60, 14);
    ASSERT_NE(start, 0u) << "the heal starts";
    const auto& sp = result.watch("sp");
    EXPECT_EQ(sp[start - 2] - sp[start - 1], 10);
    const auto& hp = result.watch("hp");
    const auto& heal = result.watch("heal");
    const uint64_t healed = FirstSeen(heal, start, 110, heal[start - 1] + 1);
    ASSERT_NE(healed, 0u) << "sound 28";
    EXPECT_EQ(hp[healed - 1] - hp[healed - 2], result.watch("amount")[healed - 1]);
    EXPECT_EQ(result.watch("charge")[healed - 1], 1);
    EXPECT_EQ(sp[healed - 1], sp[start - 1]) << "no charge was paid for";
    EXPECT_EQ(result.watch("effect")[healed - 1], kParticleAcolyte0);

    const scenario::Image* image = result.frame(kHealPicture);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, "skill-acolyte-heal"));
}

int64_t LiveArrows()
{
    return std::count_if(
        ShotObjects.begin(), ShotObjects.end(), [](const GameObject* s) { return s != nullptr && s->type == 7; });
}

TEST(AcolyteArcherScenario, AnArchersArrowsEndAtTheHopperTheyHitAndTheKillPays12)
{
    scenario::Script script;
    script.frame_limit = 300;
    script.before_start([](const std::filesystem::path&) {
        OptinoData options;
        options.autoFire = 1;
        options.invincible = 1;
        scenario::WriteOptions(options);
    });
    const scenario::PartyMember archer { .job = 3, .stats = StatBlock(300, 60, 30, 1, 1, 1, 30, 1, 0) };
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { archer } });
    // The field's own requests are set aside: one hopper waits a little way ahead.
    script.every_frame([](const scenario::FrameView& frame) {
        if (frame.number != kPlace || PartyObjects[0] == nullptr)
            return;
        SpawnQueue = {};
        for (GameObject*& enemy : EnemyObjects) {
            KillObject(enemy);
            enemy = nullptr;
        }
        const GameObject& player = *PartyObjects[0];
        // Tougher than the field's own, so that several arrows land before it falls.
        if (GameObject* hopper = SpawnEnemy(32, player.x + 220, 0, player.depth, 1, 0))
            hopper->stats.hp = hopper->stats.maxHp = 120;
    });
    script.hold(kPlace + 2, 300, DIK_Z);
    script.watch("arrows", LiveArrows);
    script.watch("hopperHp", [] { return int64_t(EnemyObjects[0] != nullptr ? EnemyObjects[0]->stats.hp : -1); });
    script.watch("loosed", [] { return int64_t(SeBank::PlayCount(7)); });
    script.watch("exp", [] { return scenario::PlayerStat(0, &StatBlock::exp); });
    script.capture(kArrowsPicture);
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    const auto& arrows = result.watch("arrows");
    const auto& loosed = result.watch("loosed");
    const auto& hp = result.watch("hopperHp");
    const auto& exp = result.watch("exp");
    const uint64_t kill = FirstSeen(exp, kPlace, 300, 12);
    ASSERT_NE(kill, 0u) << "the hopper falls to the arrows";
    EXPECT_EQ(exp.back(), 12);
    // While the hopper stands, an arrow ends only by hitting it: as many arrows end as blows land.
    int64_t ended = 0, blows = 0;
    for (uint64_t f = kPlace + 1; f <= kill; ++f) {
        ended += arrows[f - 2] + (loosed[f - 1] - loosed[f - 2]) - arrows[f - 1];
        blows += hp[f - 1] < hp[f - 2] ? 1 : 0;
    }
    EXPECT_GE(blows, 2);
    EXPECT_EQ(ended, blows);
    EXPECT_GE(*std::max_element(arrows.begin(), arrows.end()), 2);

    ASSERT_EQ(arrows[kArrowsPicture - 1], 2);
    const scenario::Image* image = result.frame(kArrowsPicture);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, "skill-archer-arrows-in-flight"));
}

} // namespace
