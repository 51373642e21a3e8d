// Every file the field asks for is in the sample set's manifest: the pictures and part files of
// every field the music and exit tables reach, the stages' back loops, the field music, the
// players' sheets and the game-over and game-clear pictures and music.
#include "game/field/interface/field_sprites.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_exit_table.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/field_tables.h"
#include "game/field/stage/map_parts.h"
#include "tests/support/game_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

// Reads the manifest into a set of names. Blank lines and lines starting with '#' are skipped, and
// each line keeps only the text before its first space. A missing file gives an empty set, which
// both tests reject.
std::set<std::string> ManifestNames()
{
    std::ifstream in(scenario::SourceFolder() / "tools" / "sample-resources" / "manifest.txt");
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // With no space, find returns npos and substr keeps the whole line.
        names.insert(line.substr(0, line.find(' ')));
    }
    return names;
}

std::string BackLoopName(int stage)
{
    char text[64];
    // Names are compared as exact strings, so the separators and zero padding must match the
    // manifest's. Stage 1 gives "stage01".
    std::snprintf(text, sizeof text, "resource\\MAPDATA\\stage%02d\\stage00_bakloop.png", stage);
    return text;
}

std::string FieldPictureName(int stage, int quest, int field)
{
    char text[64];
    // For example, stage 1, quest 0 and field 3 give "resource\MAPDATA\stage01\field00_03.png".
    std::snprintf(text, sizeof text, "resource\\MAPDATA\\stage%02d\\field%02d_%02d.png", stage, quest, field);
    return text;
}

TEST(FieldResources, EveryFieldTheTablesReachIsInTheSampleSet)
{
    const std::set<std::string> names = ManifestNames();
    ASSERT_FALSE(names.empty());
    std::set<std::string> wanted;
    for (int stage = 0; stage < kStageCount; ++stage) {
        wanted.insert(BackLoopName(stage));
        for (int quest = 0; quest < kQuestCount; ++quest)
            for (int field = 0; field < kFieldCount; ++field) {
                // Rebuilt for each source field. A field is reached if it has field music of its
                // own or is the destination of one of this field's exits. The set drops duplicates
                // when several exits lead to the same field.
                std::set<std::pair<int, int>> reached;
                if (const char* code = FieldMusicCode(stage, quest, field)) {
                    reached.insert({ quest, field });
                    wanted.insert(std::string("resource\\BGM\\stage") + code + ".wav");
                }
                for (int n = 0; n < kExitCount; ++n) {
                    const FieldExit& exit = GetFieldExit(stage, quest, field, n);
                    if (exit.kind != kExitNone)
                        reached.insert({ exit.destQuest, exit.destField });
                }
                // Destinations are looked up under the same stage as the field they were reached
                // from.
                for (const auto& [q, f] : reached) {
                    wanted.insert(FieldPictureName(stage, q, f));
                    wanted.insert(MapPartFileName(stage, q, f));
                }
            }
    }
    // Two sheets per job, numbered _0 and _1.
    for (const char* job : kJobKeys)
        for (int sheet = 0; sheet < 2; ++sheet)
            wanted.insert(std::string("resource\\BMP\\charctor\\") + job + "_" + std::to_string(sheet) + ".bmp");
    for (const char* name : { "resource\\BMP\\item.bmp", "resource\\BMP\\EFFECT\\GAMEOVER.bmp",
             "resource\\BMP\\EFFECT\\GAMECLEAR.bmp", "resource\\BMP\\EFFECT\\hanabi_red.bmp",
             "resource\\BMP\\EFFECT\\hanabi_green.bmp", "resource\\BMP\\EFFECT\\hanabi_blue.bmp",
             "resource\\BGM\\\\gameover.mp3", "resource\\BGM\\\\gameclear.mp3" })
        wanted.insert(name);
    // Each name is checked on its own, so every missing file is reported by name.
    for (const std::string& name : wanted)
        EXPECT_EQ(names.count(name), 1u) << name;
}

TEST(FieldResources, EveryFieldSpriteOfEveryJobIsInTheSampleSet)
{
    const std::set<std::string> names = ManifestNames();
    ASSERT_FALSE(names.empty());
    // The mask sets the low kJobCount bits, one per job. With three jobs it would be 0b111, which
    // is 7.
    const std::vector<FieldSpriteFile> files = FieldSpriteFiles((1u << kJobCount) - 1);
    // The lower bound keeps an empty or short list from passing the loop below without checking
    // anything.
    EXPECT_GT(files.size(), 80u);
    for (const FieldSpriteFile& file : files)
        EXPECT_EQ(names.count(file.name), 1u) << file.name;
}

} // namespace
