// A picture of every scene the game has, compared with its golden image. scripts/screenshots.sh
// runs these with TESSALY_SCREENSHOT_DIR set to write docs/screenshots/ for the README.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"
#include "tests/support/test_output.h"

#include "game/framework/scene_globals.h"
#include "game/scenes/option_overlay.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace plat::input::dik;

struct Shot {
    const char* name; // golden and screenshot file name
    uint64_t frame; // the frame pictured
    uint32_t scene; // the scene expected on it
    std::vector<std::pair<uint64_t, uint32_t>> keys; // key held on a frame
};

// Test names carry the picture's name, not the record's bytes.
[[maybe_unused]] void PrintTo(const Shot& shot, std::ostream* out) { *out << shot.name; }

class SceneScreenshots : public ::testing::TestWithParam<Shot> { };

TEST_P(SceneScreenshots, MatchGoldenImages)
{
    const Shot& shot = GetParam();
    scenario::Script script;
    script.frame_limit = shot.frame;
    script.capture(shot.frame);
    for (const auto& [frame, key] : shot.keys)
        script.tap(frame, key);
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
        Shot { "option-overlay", 60, kSceneKeyConfig, { { 20, DIK_F1 } } }),
    [](const ::testing::TestParamInfo<Shot>& shot) {
        std::string name = shot.param.name;
        for (char& c : name) {
            if (c == '-')
                c = '_';
        }
        return name;
    });

} // namespace
