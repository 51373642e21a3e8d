// An acolyte aims his heal at a partner in the running game: the sordman beside him, hurt by a
// frame callback, is chosen with a push to the right while the heal holds its casting pose.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

#include "game/field/actors/acolyte_machine.h"
#include "game/field/records/game_object.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace plat::input::dik;

constexpr uint64_t kEnter = 5;
constexpr uint64_t kPushFrom = 68; // in the heal's casting pose, as the keys below play it
constexpr uint64_t kCursorPicture = 74;

using scenario::FirstSeen;

TEST(AllyTargetScenario, AnAcolyteHealsTheSordmanHePushedTo)
{
    scenario::Script script;
    script.frame_limit = 110;
    const scenario::PartyMember acolyte { .job = 1, .level = 12, .stats = StatBlock(300, 60, 1, 1, 1, 25, 1, 1, 0) };
    scenario::PartyMember sordman;
    sordman.stats = StatBlock(300, 40, 1, 1, 1, 1, 1, 1, 0);
    // The party enters on frame 5, so by frame 30 both slots of PartyObjects are filled; slot 0 is
    // the acolyte and slot 1 the sordman.
    script.enter_field(kEnter, scenario::FieldParty { 1, kQuestRunning, { acolyte, sordman } });
    // The sordman hurt and standing a little to the acolyte's right.
    script.on_frame(30, [](const scenario::FrameView&) {
        GameObject* a = PartyObjects[0];
        GameObject* s = PartyObjects[1];
        // If either object is still missing on frame 30, nothing is moved and the target
        // assertions below fail instead of crashing here.
        if (a == nullptr || s == nullptr)
            return;
        // At 20 HP the sordman has room for the whole heal, so the HP difference measured below is
        // not cut short.
        s->stats.hp = 20;
        // He stands to the acolyte's right, which is why a single push of DIK_RIGHT is expected to
        // move the target from slot 0 to slot 1.
        s->x = a->x + 160;
        s->depth = a->depth + 10;
        s->facing = 1;
    });
    // The shortcut's heal, let go at once; then right pushed once.
    script.hold(40, 46, DIK_LCONTROL);
    // Z goes down two frames after control and is released while control is still held, so both
    // keys are down together.
    script.hold(42, 44, DIK_Z);
    script.hold(kPushFrom, kPushFrom + 2, DIK_RIGHT);
    script.capture(kCursorPicture);
    script.watch("action", [] { return PartyObjects[0] != nullptr ? int64_t(PartyObjects[0]->action) : -1; });
    script.watch("frame", [] { return PartyObjects[0] != nullptr ? int64_t(PartyObjects[0]->frameIndex) : -1; });
    script.watch("target", [] {
        // Turns AllyTarget[0] into a party slot number, or -1 when no target is set.
        for (size_t slot = 0; slot < PartyObjects.size(); ++slot)
            if (AllyTarget[0] != nullptr && AllyTarget[0] == PartyObjects[slot])
                return int64_t(slot);
        return int64_t(-1);
    });
    script.watch("charge", [] { return int64_t(ChargeLevel[0]); });
    script.watch("hp1", [] { return scenario::PlayerStat(1, &StatBlock::hp); });
    script.watch("hp0", [] { return scenario::PlayerStat(0, &StatBlock::hp); });
    script.watch("exp0", [] { return scenario::PlayerStat(0, &StatBlock::exp); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    const auto& action = result.watch("action");
    // FirstSeen returns 0 when the value never appears in the range, so 0 means the heal's action
    // 14 never started between frames 40 and 60.
    const uint64_t start = FirstSeen(action, 40, 60, 14);
    ASSERT_NE(start, 0u) << "the heal starts";
    const auto& target = result.watch("target");
    EXPECT_EQ(target[start], 0) << "on himself first";
    ASSERT_EQ(result.watch("frame")[kPushFrom - 1], 5) << "the push comes in the casting pose";
    const uint64_t chosen = FirstSeen(target, kPushFrom, 100, 1);
    ASSERT_NE(chosen, 0u) << "the push chose the sordman";
    EXPECT_LE(chosen, kPushFrom + 3);

    // The target returning to -1 after the choice marks the frame the heal landed; the checks
    // below compare that frame with the one before it.
    const uint64_t healed = FirstSeen(target, chosen, 110, -1);
    ASSERT_NE(healed, 0u) << "the heal was applied";
    const auto& hp1 = result.watch("hp1");
    // Worked through: (12 + 25) * 16 / 20 = 592 / 20 = 29 in integer division, and max(1, 29) = 29
    // HP.
    EXPECT_EQ(hp1[healed - 1] - hp1[healed - 2], std::max(1, (12 + 25) * 16 / 20));
    EXPECT_EQ(result.watch("hp0")[healed - 1], result.watch("hp0")[healed - 2]) << "not the acolyte";
    const int64_t c = result.watch("charge")[healed - 1];
    EXPECT_EQ(c, 1);
    const auto& exp = result.watch("exp0");
    // With c = 1 the gain is (1 / 5) * 13 + 1 = 0 + 1 = 1 experience point.
    EXPECT_EQ(exp[healed - 1] - exp[healed - 2], (c / 5) * (12 + 1) + c);

    const scenario::Image* image = result.frame(kCursorPicture);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, "skill-acolyte-ally-cursor"));
}

} // namespace
