#include "tools/layer-check/layer_rules.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const LayerRules kRules {
    { "platform/sjis", "platform/os", "engine/core", "engine/render2d", "engine/app", "game/framework", "game/field",
        "game/frontend", "game/scenes", "app" },
    { "tools", "tests", "bench", "fuzz" },
};

TEST(LayerRules, AnIncludeMayPointOnlyDownOrIntoItsOwnRoom)
{
    struct Case {
        const char* file;
        const char* header;
        bool allowed;
    };
    const Case cases[] = {
        { "engine/core/log.cpp", "engine/core/log.h", true },
        { "engine/render2d/sprite2d.cpp", "engine/core/log.h", true },
        { "engine/render2d/sprite2d.cpp", "platform/sjis/sjis.h", true },
        { "platform/os/os.cpp", "platform/sjis/sjis.h", true },
        { "app/main.cpp", "game/scenes/game_entry.h", true },
        // Up, and sideways between rooms of one level.
        { "engine/core/fiber_set.cpp", "engine/app/app.h", false },
        { "platform/sjis/sjis.cpp", "platform/os/os.h", false },
        { "game/framework/bgm.cpp", "game/field/records/item_database.h", false },
        { "game/field/field.cpp", "game/frontend/title.h", false },
        { "engine/app/app_run.cpp", "app/main.h", false },
        // Only test code may use the shared test helpers and the tools' libraries.
        { "engine/core/pack_archive_test.cpp", "tools/pack/pack_writer.h", true },
        { "engine/core/file_test_support.h", "tools/pack/pack_writer.h", true },
        { "game/field/save_test.cpp", "tests/support/scenario.h", true },
        { "engine/core/pack_archive.cpp", "tools/pack/pack_writer.h", false },
        { "engine/core/pack_archive_test.cpp", "game/framework/bgm.h", false },
        { "engine/core/pack_archive_test.cpp", "bench/files/bench.h", false },
        // The folders on top may include anything in a room or on top.
        { "tools/pack/pack_writer.cpp", "engine/core/log.h", true },
        { "tests/support/scenario.cpp", "game/scenes/game_entry.h", true },
        { "fuzz/fuzz_lzss.cpp", "tests/support/image.h", true },
        // A header must be named from the top folder, so that its room is known.
        { "engine/core/log.cpp", "log.h", false },
        { "tests/support/scenario.cpp", "support/image.h", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " includes " + c.header);
        EXPECT_EQ(IncludeProblem(kRules, c.file, c.header).empty(), c.allowed)
            << IncludeProblem(kRules, c.file, c.header);
    }
}

TEST(LayerRules, ARoomIsTheLongestFolderThatHoldsThePath)
{
    LayerRules rules { { "engine", "engine/core" }, { "tools" } };
    std::string room;
    EXPECT_EQ(RankOf(rules, "engine/core/log.h", &room), 1u);
    EXPECT_EQ(room, "engine/core");
    EXPECT_EQ(RankOf(rules, "engine/other.h", &room), 0u);
    EXPECT_EQ(RankOf(rules, "engine/corex/a.h"), 0u);
    EXPECT_EQ(RankOf(rules, "tools/pack/a.h"), 2u);
    EXPECT_EQ(RankOf(rules, "engine"), std::nullopt);
    EXPECT_EQ(RankOf(rules, "docs/a.h"), std::nullopt);
}

TEST(LayerRules, SubRoomsOfOneFolderKeepTheirOwnOrder)
{
    const LayerRules rules {
        { "game/framework", "game/field/records", "game/field/combat", "game/field/world", "game/frontend" },
        { "tests" },
    };
    struct Case {
        const char* file;
        const char* header;
        bool allowed;
    };
    const Case cases[] = {
        { "game/field/world/field_scene.cpp", "game/field/records/game_object.h", true },
        { "game/field/combat/shots.cpp", "game/field/combat/hit_resolution.h", true },
        { "game/field/combat/shots.cpp", "game/framework/bgm.h", true },
        { "game/frontend/title.cpp", "game/field/world/field_scene.h", true },
        // Up among the sub-rooms, from code and from tests alike.
        { "game/field/records/game_object.cpp", "game/field/combat/hit_resolution.h", false },
        { "game/field/combat/shots_test.cpp", "game/field/world/field_scene.h", false },
        { "game/framework/bgm.cpp", "game/field/records/game_object.h", false },
        // The folder itself is no room: its old paths name nothing.
        { "game/field/world/field_scene.cpp",
            "game/field/"
            "game_object.h",
            false },
        { "game/field/combat/shots_test.cpp", "tests/support/field/field_test_support.h", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " includes " + c.header);
        EXPECT_EQ(IncludeProblem(rules, c.file, c.header).empty(), c.allowed)
            << IncludeProblem(rules, c.file, c.header);
    }
    // A file left beside the sub-rooms is outside their order.
    EXPECT_NE(PlacementProblem(rules, "game/field/stray.cpp"), "");
    EXPECT_EQ(PlacementProblem(rules, "game/field/world/field_scene.cpp"), "");
    EXPECT_EQ(PlacementProblem(rules, "game/other/a.cpp"), "");
    EXPECT_EQ(PlacementProblem(rules, "docs/a.cpp"), "");
}

TEST(LayerRules, CheckNamesTheFileAndLineOfEveryBadInclude)
{
    std::istringstream text("#include \"engine/core/log.h\"\n"
                            "#include <vector>\n"
                            "  #  include \"game/field/item_database.h\" // up\n"
                            "// #include \"engine/app/app.h\" in a comment is no include\n"
                            "#include \"engine/app/app.h\"\n");
    const std::vector<std::string> problems = CheckFile(kRules, "engine/render2d/sheet.cpp", text);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0],
        "engine/render2d/sheet.cpp:3: includes \"game/field/item_database.h\" of game/field, which is not below "
        "engine/render2d");
    EXPECT_EQ(problems[1].rfind("engine/render2d/sheet.cpp:5: ", 0), 0u) << problems[1];
}

} // namespace
