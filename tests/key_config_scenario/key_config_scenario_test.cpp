// The whole program, headless, from boot to the quit question: four players finish the key
// configuration (pads 0 and 1 on the keyboard, pads 2 and 3 on controllers). The input is the
// replay tests/replays/key-config-four-pads.replay, which also runs with the other replays; here
// the table the game saved is read back entry by entry, so a failure says which pad went wrong.
#include "tests/support/replay_run.h"

#include "game/framework/key_config_table.h"
#include "game/framework/scene_globals.h"
#include "game/scenes/key_config_scene.h"

#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(KeyConfigScenario, FourPadsRearrangeTheirButtonsAndTheTableIsSaved)
{
    std::string error;
    const std::optional<scenario::Replay> replay
        = scenario::LoadReplay(scenario::ReplayFolder() / "key-config-four-pads.replay", error);
    ASSERT_TRUE(replay) << error;
    // The replay starts where the players configure their pads, not in the opening.
    const scenario::Script script = scenario::ScriptFromReplay(*replay, scenario::ReplayFolder());
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(result.hit_frame_limit) << "Escape, answered Yes, ends the game";
    EXPECT_EQ(plat::input::script_steps_left(), 0u);
    ASSERT_EQ(result.boxes.size(), 1u);
    // After the scene ended the game went on to the title.
    EXPECT_EQ(CurrentScene, kSceneTitle);
    EXPECT_EQ(KeyConfigPads[0].state, kKeyConfigDone);

    KeyConfigTable saved;
    ASSERT_TRUE(LoadKeyConfigFile(saved, game.path_of("key.cfg").string()));
    using Row = std::array<uint32_t, kKeyConfigSlots>;
    EXPECT_EQ(saved.entry[0], (Row { 2, 1, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(saved.entry[1], (Row { 2, 1, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(saved.entry[2], (Row { 3, 2, 1, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(saved.entry[3], (Row { 6, 2, 3, 4, 5, 1, 7, 8, 9, 10 }));
    for (uint32_t p = 4; p < kKeyConfigPads; ++p)
        EXPECT_EQ(saved.entry[p], (Row { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 })) << p;
    // The option record is written at the end of the run.
    EXPECT_TRUE(result.wrote("Save\\OptinoData.bin"));
    EXPECT_EQ(game.read_file("Save\\OptinoData.bin").size(), 32u);
}

} // namespace
