// A new sordman meets hares where he enters stage 1's first field, 70 pixels from its left end:
// for a while he only looks on, then he mashes the attack button as a new player does. The
// hares' blows throw him back against the end; the guide's question there ("back to the map?")
// must wait until he walks there himself. Our sample field keeps its hares further right, so this
// run has a part file of its own with the guide and the hares close to the end.
#include "tests/support/scenario.h"

#include "game/field/interface/conversation.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/map_parts.h"
#include "game/framework/scene_globals.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace {

using namespace plat::input::dik;

constexpr uint64_t kEnter = 5;
constexpr uint64_t kFight = kEnter + 10;
constexpr uint64_t kMash = 900; // after 15 seconds of looking on
constexpr uint64_t kFrames = 1800; // half a minute

TEST(FirstFieldFight, BlowsAgainstTheLeftEndNeverAskToLeaveTheStage)
{
    scenario::Script script;
    script.frame_limit = kFrames;
    // Tough enough to stand half a minute of hares without falling.
    StatBlock tough = NewCharacterStats;
    tough.vit = 40;
    script.enter_field(
        kEnter, scenario::FieldParty { 1, kQuestRunning, { scenario::PartyMember { 0, 0, 0, "Tessa", tough } } });
    for (uint64_t frame = kMash; frame + 4 < kFrames; frame += 8)
        script.hold(frame, frame + 3, DIK_Z);
    script.watch("conversation", [] { return int64_t(ConvActive); });
    script.watch("subState", [] { return int64_t(FieldSubState); });
    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.watch("playerX", [] { return int64_t(PartyObjects[0] != nullptr ? PartyObjects[0]->x : -1); });
    scenario::Scenario game(script);
    {
        constexpr std::array<MapPart, 9> kParts = { { { 28, 260, 0, 280 }, { 33, 470, 0, 250 }, { 33, 560, 0, 390 },
            { 33, 650, 0, 310 }, { 33, 830, 0, 440 }, { 33, 900, 0, 270 }, { 33, 990, 0, 360 }, { 33, 1120, 0, 300 },
            { 33, 1170, 0, 430 } } };
        MapPartImage field;
        field.width = 1280;
        field.height = 960;
        field.count = int32_t(kParts.size());
        std::copy(kParts.begin(), kParts.end(), field.parts.begin());
        const auto bytes = SerializeMapParts(field);
        std::ofstream(game.path_of("resource\\MAPDATA\\stage01\\field00_00P.pat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const scenario::Result& result = game.run();

    const auto& x = result.watch("playerX");
    ASSERT_EQ(x.size(), kFrames);
    EXPECT_EQ(*std::min_element(x.begin() + kFight, x.end()), 50) << "the hares never threw him against the end";
    const auto& talk = result.watch("conversation");
    EXPECT_EQ(std::count(talk.begin() + kFight, talk.end(), 1), 0) << "the guide's question came up";
    const auto& sub = result.watch("subState");
    EXPECT_EQ(std::count(sub.begin() + kFight, sub.end(), 5), 0) << "the party left the stage";
    EXPECT_EQ(result.watch("scene").back(), 9) << "still in the field";
}

} // namespace
