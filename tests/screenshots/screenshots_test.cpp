// A picture of every scene the game has, compared with its golden image. scripts/screenshots.sh
// runs these with TESSALY_SCREENSHOT_DIR set to write docs/screenshots/ for the README.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"
#include "tests/support/test_output.h"

#include "game/field/field_state.h"
#include "game/field/object_tables.h"
#include "game/framework/scene_globals.h"
#include "game/scenes/option_overlay.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>

namespace {

using namespace plat::input::dik;

struct Shot {
    const char* name; // golden and screenshot file name
    uint64_t frame; // the frame pictured
    uint32_t scene; // the scene expected on it
    std::vector<std::pair<uint64_t, uint32_t>> keys; // key held on a frame
    std::optional<scenario::FieldParty> field = {}; // a party entering the field after frame 5
    int32_t push = 0; // the velocity its first player is given then
};

// Test names carry the picture's name, not the record's bytes.
[[maybe_unused]] void PrintTo(const Shot& shot, std::ostream* out) { *out << shot.name; }

// A sordman, an acolyte, an archer and a magician of different looks and levels.
scenario::FieldParty FourJobs()
{
    scenario::FieldParty party { 1, kQuestExplained, {} };
    const std::array<std::pair<int32_t, const char*>, 4> jobs
        = { { { 0, "Tessa" }, { 1, "Ria" }, { 3, "Kou" }, { 5, "Mina" } } };
    for (size_t i = 0; i < jobs.size(); ++i) {
        scenario::PartyMember member;
        member.job = jobs[i].first;
        member.look = int32_t(i);
        member.level = int32_t(i * 6);
        member.name = jobs[i].second;
        party.members.push_back(member);
    }
    return party;
}

class SceneScreenshots : public ::testing::TestWithParam<Shot> { };

TEST_P(SceneScreenshots, MatchGoldenImages)
{
    const Shot& shot = GetParam();
    scenario::Script script;
    script.frame_limit = shot.frame;
    script.capture(shot.frame);
    for (const auto& [frame, key] : shot.keys)
        script.tap(frame, key);
    if (shot.field) {
        script.enter_field(5, *shot.field);
        script.on_frame(6, [push = shot.push](const scenario::FrameView&) {
            if (PartyObjects[0] != nullptr)
                PartyObjects[0]->vx = push;
        });
    }
    script.watch("scene", [] { return int64_t(CurrentScene); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    ASSERT_EQ(result.watch("scene").size(), shot.frame);
    EXPECT_EQ(result.watch("scene").back(), int64_t(shot.scene));
    const scenario::Image* image = result.frame(shot.frame);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*image, shot.name));
    scenario::SaveScreenshot(*image, shot.name);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneScreenshots,
    ::testing::Values(Shot { "scene-11-key-config", 40, kSceneKeyConfig, {} },
        Shot { "scene-11-key-config-layout", 40, kSceneKeyConfig, { { 40, DIK_L } } },
        Shot { "option-overlay", 60, kSceneKeyConfig, { { 20, DIK_F1 } } },
        // Stage 1 with its quest running: the quest line over the field, scrolled right.
        Shot { "scene-9-field", 90, kSceneField, {}, scenario::FieldParty { 1, kQuestRunning, { {} } }, 6 },
        // Four jobs standing in stage 1 with their status panels.
        Shot { "scene-9-field-party", 12, kSceneField, {}, FourJobs(), 0 }),
    [](const ::testing::TestParamInfo<Shot>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (c == '-')
                c = '_';
        }
        return name;
    });

} // namespace
