// Skills and combos from the keyboard in the running game: a sordman pays for his three skills
// by their commands and chains a four-stage ground combo; a thief jumps twice, dashes in the air
// and starts its guard skill with the shortcut button.
#include "tests/field_scenario/quiet_field.h"
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

#include "game/field/interface/particles.h"
#include "game/field/records/game_object.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/framework/scene_globals.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace plat::input::dik;

constexpr uint64_t kEnter = 5;

using scenario::FirstSeen;

// Each key down three frames and up at least two, which the pads' debounce takes as one push.
void Tap(scenario::Script& script, uint64_t frame, uint32_t key) { script.hold(frame, frame + 2, key); }

TEST(SkillsScenario, ASordmanPaysForHisSkillsByCommandAndChainsAGroundCombo)
{
    scenario::Script script;
    script.frame_limit = 330;
    scenario::PartyMember sordman;
    sordman.stats = StatBlock(50, 40, 1, 1, 1, 1, 1, 1, 0);
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { sordman } });
    KeepTheFieldQuiet(script, kEnter + 1);
    // Down, down-right, right and weak: the first skill.
    script.hold(20, 25, DIK_DOWN);
    script.hold(23, 31, DIK_RIGHT);
    Tap(script, 29, DIK_Z);
    // Up, up-right, right and weak: the second.
    script.hold(90, 95, DIK_UP);
    script.hold(93, 99, DIK_RIGHT);
    Tap(script, 97, DIK_Z);
    // Down, then up and weak: the third, with its guard.
    script.hold(160, 164, DIK_DOWN);
    script.hold(165, 170, DIK_UP);
    Tap(script, 168, DIK_Z);
    // Weak pushes while each stage plays chain the ground combo.
    for (uint64_t frame : { 240, 246, 252, 258, 264, 270 })
        Tap(script, frame, DIK_Z);
    // The frames each effect shows in, as the keys above play them.
    const std::pair<uint64_t, const char*> pictures[]
        = { { 36, "skill-sordman-slash" }, { 117, "skill-sordman-wave" }, { 179, "skill-sordman-guard" } };
    for (const auto& [at, name] : pictures)
        script.capture(at);
    script.watch("action", [] { return scenario::PlayerValue(0, &GameObject::action); });
    script.watch("sp", [] { return scenario::PlayerStat(0, &StatBlock::sp); });
    script.watch("guard", [] { return scenario::PlayerValue(0, &GameObject::guardTimer); });
    script.watch("frame", [] { return scenario::PlayerValue(0, &GameObject::frameIndex); });
    script.watch("effect", [] { return scenario::PlayerEffect(0); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    const auto& action = result.watch("action");
    const auto& sp = result.watch("sp");
    const uint64_t first = FirstSeen(action, 25, 60, 14);
    ASSERT_NE(first, 0u) << "the first skill";
    EXPECT_EQ(sp[first - 1], 32);
    EXPECT_NE(FirstSeen(result.watch("effect"), first, first + 20, 5), 0u) << "the slash effect";
    const uint64_t second = FirstSeen(action, 95, 140, 15);
    ASSERT_NE(second, 0u) << "the second skill";
    EXPECT_NE(FirstSeen(result.watch("effect"), second, second + 30, 6), 0u) << "the wave effect";
    EXPECT_EQ(sp[second - 1], 17);
    const uint64_t third = FirstSeen(action, 165, 200, 16);
    ASSERT_NE(third, 0u) << "the third skill";
    EXPECT_EQ(sp[third - 1], 7);
    EXPECT_EQ(result.watch("guard")[third - 1], 884) << "885, counted down the frame it starts";
    EXPECT_NE(FirstSeen(result.watch("effect"), third, third + 20, 7), 0u) << "the guard effect";

    for (const auto& [at, name] : pictures) {
        const scenario::Image* image = result.frame(at);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_TRUE(scenario::MatchesGolden(*image, name));
    }

    // The combo's fourth stage starts at the twelfth frame of its row.
    const auto& frame = result.watch("frame");
    int64_t furthest = 0;
    for (uint64_t f = 240; f <= 320 && f <= frame.size(); ++f)
        if (action[f - 1] == 11)
            furthest = std::max(furthest, frame[f - 1]);
    EXPECT_GE(furthest, 12) << "four stages";
}

TEST(SkillsScenario, AThiefJumpsTwiceDashesInTheAirAndGuardsBySkill)
{
    scenario::Script script;
    script.frame_limit = 160;
    const scenario::PartyMember thief { .job = 2, .stats = StatBlock(50, 40, 1, 1, 1, 1, 1, 1, 0) };
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { thief } });
    KeepTheFieldQuiet(script, kEnter + 1);
    Tap(script, 20, DIK_C);
    Tap(script, 28, DIK_C);
    Tap(script, 34, DIK_RIGHT);
    Tap(script, 39, DIK_RIGHT);
    script.hold(120, 126, DIK_LCONTROL);
    Tap(script, 122, DIK_X);
    script.capture(43);
    script.watch("bounces", [] { return int64_t(PartySpriteSets[0].airBounces); });
    script.watch("vx", [] { return scenario::PlayerValue(0, &GameObject::vx); });
    script.watch("action", [] { return scenario::PlayerValue(0, &GameObject::action); });
    script.watch("guard", [] { return scenario::PlayerValue(0, &GameObject::guardTimer); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    const auto& bounces = result.watch("bounces");
    EXPECT_NE(FirstSeen(bounces, 28, 36, 2), 0u) << "the second jump";
    const uint64_t dash = FirstSeen(bounces, 36, 50, 3);
    ASSERT_NE(dash, 0u) << "the air dash";
    EXPECT_EQ(result.watch("vx")[dash - 1], 8);
    const scenario::Image* image = result.frame(43);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, "skill-thief-air-dash"));
    const uint64_t guard = FirstSeen(result.watch("action"), 120, 140, 15);
    ASSERT_NE(guard, 0u) << "the guard skill";
    EXPECT_EQ(result.watch("guard")[guard - 1], 884) << "885, counted down the frame it starts";
}

} // namespace
