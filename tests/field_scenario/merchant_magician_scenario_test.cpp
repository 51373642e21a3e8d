// The magician's wave and the merchant's ground wave in the running game, each against one hopper
// that the field's part file places ahead of the party (the invincible switch on, so the hopper
// cannot interrupt the cast): the wave cast at once hits the hopper a single time and is gone
// after its final blast; a new merchant at level 0 sends one object along the ground.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/map_parts.h"
#include "game/framework/option_file.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using namespace plat::input::dik;

constexpr uint64_t kEnter = 5;
// Where the party enters stage 1's first field.
constexpr float kEntryX = 120;
constexpr float kEntryDepth = 360;

void OneHopperAhead(float ahead)
{
    OptinoData options;
    options.invincible = 1;
    scenario::WriteOptions(options);
    scenario::KeepOnlyParts(1, 0, 0, { MapPart { 32, kEntryX + ahead, 0, kEntryDepth } });
}

int64_t ShotsOfType(int32_t type)
{
    int64_t count = 0;
    for (const GameObject* shot : ShotObjects)
        count += shot != nullptr && shot->type == type ? 1 : 0;
    return count;
}

using scenario::FirstSeen;

TEST(MerchantMagicianScenario, TheMagiciansWaveCastAtOnceHitsTheHopperOnce)
{
    constexpr uint64_t kWaveShown = 55;
    scenario::Script script;
    script.frame_limit = 90;
    script.before_start([](const std::filesystem::path&) { OneHopperAhead(200); });
    const scenario::PartyMember magician { .job = 5, .stats = StatBlock(300, 60, 1, 1, 1, 1, 1, 1, 0) };
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { magician } });
    // The shortcut and the strong button: the second spell, let go at once.
    script.hold(14, 20, DIK_LCONTROL);
    script.hold(16, 18, DIK_X);
    script.capture(kWaveShown);
    script.watch("waves", [] { return ShotsOfType(11); });
    script.watch("hopperHp", [] { return int64_t(EnemyObjects[0] != nullptr ? EnemyObjects[0]->stats.hp : -1); });
    script.watch("action", [] { return scenario::PlayerValue(0, &GameObject::action); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    ASSERT_NE(FirstSeen(result.watch("action"), 14, 15), 0u) << "the spell starts";
    const auto& waves = result.watch("waves");
    const uint64_t cast = FirstSeen(waves, 14, 1);
    ASSERT_NE(cast, 0u) << "the wave";
    EXPECT_EQ(waves[cast], 0) << "gone after its second update";
    EXPECT_EQ(FirstSeen(waves, cast + 1, 1), 0u) << "cast once";
    // One loss of HP: the wide box on its first update; the blast skips the hopper it has hit.
    const auto& hp = result.watch("hopperHp");
    int drops = 0;
    for (uint64_t f = 14; f < hp.size(); ++f)
        drops += hp[f] < hp[f - 1] ? 1 : 0;
    EXPECT_EQ(drops, 1);
    EXPECT_LT(hp[cast - 1], hp[cast - 2]);

    const scenario::Image* image = result.frame(kWaveShown);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(kWaveShown, cast) << "the golden frame shows the wave";
    EXPECT_TRUE(scenario::MatchesGolden(*image, "skill-magician-wave"));
}

TEST(MerchantMagicianScenario, ANewMerchantSendsOneObjectAlongTheGround)
{
    constexpr uint64_t kObjectShown = 60;
    scenario::Script script;
    script.frame_limit = 70;
    script.before_start([](const std::filesystem::path&) { OneHopperAhead(500); });
    const scenario::PartyMember merchant { .job = 4, .stats = StatBlock(300, 40, 1, 1, 1, 1, 1, 1, 0) };
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { merchant } });
    script.hold(14, 20, DIK_LCONTROL);
    script.hold(16, 18, DIK_X);
    script.capture(kObjectShown);
    script.watch("objects", [] { return ShotsOfType(8); });
    script.watch("sp", [] { return scenario::PlayerStat(0, &StatBlock::sp); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    const auto& objects = result.watch("objects");
    const uint64_t sent = FirstSeen(objects, 14, 1);
    ASSERT_NE(sent, 0u) << "the ground wave of level 0";
    EXPECT_EQ(FirstSeen(objects, 14, 2), 0u) << "one object only";
    const auto& sp = result.watch("sp");
    EXPECT_EQ(sp[13] - sp.back(), 25);
    EXPECT_EQ(objects[kObjectShown - 1], 1);

    const scenario::Image* image = result.frame(kObjectShown);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, "skill-merchant-ground-object"));
}

} // namespace
