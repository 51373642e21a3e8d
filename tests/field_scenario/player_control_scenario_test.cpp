// Players under their pads in the running game: a sordman on stage 1 walks, dashes, jumps, hops,
// attacks and rests by the keyboard, then walks out through the field's right end; a party of
// four jobs on two keyboard blocks and two controllers jumps, each to its own height.
#include "tests/field_scenario/quiet_field.h"
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

#include "game/field/actors/player_control.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/framework/scene_globals.h"

#include "platform/input/dik_codes.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace plat::input::dik;

constexpr uint64_t kEnter = 5;

int64_t Slot(size_t slot, int32_t GameObject::*field)
{
    const GameObject* p = PartyObjects[slot];
    return p != nullptr ? p->*field : -1;
}

// Whether the value is seen in frames first..last (counted from 1).
bool SeenBetween(const std::vector<int64_t>& values, uint64_t first, uint64_t last, int64_t value)
{
    for (uint64_t f = first; f <= last && f <= values.size(); ++f)
        if (values[f - 1] == value)
            return true;
    return false;
}

// Pictures of the sordman's poses along the way.
const std::pair<uint64_t, const char*> kPoses[] = { { 30, "control-walking" }, { 58, "control-dash-dust" },
    { 145, "control-jump-apex" }, { 225, "control-attack" } };

// Each key down three frames and up three, which the pads' debounce takes as one push.
void Tap(scenario::Script& script, uint64_t frame, uint32_t key) { script.hold(frame, frame + 2, key); }

TEST(PlayerControlScenario, ASordmanMovesEveryWayByKeysAndLeavesThroughTheRightEnd)
{
    scenario::Script script;
    script.frame_limit = 600;
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { scenario::PartyMember {} } });
    KeepTheFieldQuiet(script, kEnter + 1);
    script.hold(10, 40, DIK_RIGHT); // walk
    Tap(script, 47, DIK_RIGHT); // tap, then hold: dash
    script.hold(53, 110, DIK_RIGHT);
    Tap(script, 125, DIK_C); // jump
    Tap(script, 180, DIK_DOWN); // tap down twice: hop towards the front
    Tap(script, 186, DIK_DOWN);
    Tap(script, 220, DIK_Z); // attack
    script.hold(260, 262, DIK_UP); // up, then down and jump: rest
    script.hold(263, 272, DIK_DOWN);
    Tap(script, 266, DIK_C);
    Tap(script, 300, DIK_C); // jump again to stand up
    Tap(script, 320, DIK_RIGHT); // and dash on to the right end
    script.hold(326, 600, DIK_RIGHT);
    for (const auto& [frame, name] : kPoses)
        script.capture(frame);
    script.watch("move", [] { return Slot(0, &GameObject::moveState); });
    script.watch("action", [] { return Slot(0, &GameObject::action); });
    script.watch("height", [] { return Slot(0, &GameObject::height); });
    script.watch("vdepth", [] { return Slot(0, &GameObject::vdepth); });
    script.watch("x", [] { return Slot(0, &GameObject::x); });
    script.watch("field", [] { return int64_t(CurrentField); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    const auto& move = result.watch("move");
    EXPECT_TRUE(SeenBetween(move, 12, 45, kMoveWalking));
    EXPECT_FALSE(SeenBetween(move, 12, 45, kMoveDashing));
    EXPECT_TRUE(SeenBetween(move, 53, 112, kMoveDashing));
    EXPECT_TRUE(SeenBetween(move, 125, 135, kMoveInAir));
    const auto& height = result.watch("height");
    EXPECT_EQ(*std::min_element(height.begin() + 124, height.begin() + 175), -90) << "the sordman's jump";
    EXPECT_EQ(height[176], 0);
    EXPECT_TRUE(SeenBetween(result.watch("vdepth"), 186, 195, 6)) << "the hop";
    EXPECT_TRUE(SeenBetween(result.watch("action"), 220, 230, kActionAttack));
    EXPECT_EQ(result.watch("action")[255], kActionNone) << "the attack has ended";
    EXPECT_TRUE(SeenBetween(move, 266, 295, kMoveResting));
    EXPECT_FALSE(SeenBetween(move, 305, 315, kMoveResting));
    EXPECT_TRUE(SeenBetween(move, 326, 400, kMoveDashing));
    for (const auto& [frame, name] : kPoses) {
        const scenario::Image* image = result.frame(frame);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_TRUE(scenario::MatchesGolden(*image, name));
    }
    const auto& field = result.watch("field");
    EXPECT_EQ(field[300], 0);
    EXPECT_EQ(field.back(), 1) << "through the right end into field 1";
}

TEST(PlayerControlScenario, FourJobsOnKeyboardsAndControllersJumpToTheirHeights)
{
    namespace in = plat::input;
    scenario::Script script;
    script.frame_limit = 100;
    script.pads.resize(4);
    std::vector<scenario::PartyMember> members(4);
    const int32_t jobs[] = { 1, 2, 3, 5 }; // acolyte, thief, archer, magician
    for (size_t i = 0; i < 4; ++i)
        members[i].job = jobs[i];
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, members });
    KeepTheFieldQuiet(script, kEnter + 1);
    Tap(script, 20, DIK_C); // pad 0's jump
    Tap(script, 20, DIK_R); // pad 1's jump
    in::JoystickRaw jump;
    jump.buttons[2] = in::kKeyDown; // the third button: jump
    for (int controller : { 2, 3 }) {
        script.pad(20, controller, jump);
        script.pad(23, controller, in::JoystickRaw {});
    }
    for (size_t slot = 0; slot < 4; ++slot)
        script.watch("height" + std::to_string(slot), [slot] { return Slot(slot, &GameObject::height); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    // Half of each frame's speed, the speed growing by one a frame: v(v+1)/4 for an even v.
    const int64_t apex[] = { -144, -100, -121, -81 };
    for (size_t slot = 0; slot < 4; ++slot) {
        const auto& height = result.watch("height" + std::to_string(slot));
        EXPECT_EQ(*std::min_element(height.begin(), height.end()), apex[slot]) << "slot " << slot;
        EXPECT_EQ(height.back(), 0) << "slot " << slot << " has landed";
    }
}

} // namespace
