// A picture of every scene the game has, compared with its golden image. scripts/screenshots.sh
// runs these with TESSALY_SCREENSHOT_DIR set to write docs/screenshots/ for the README.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"
#include "tests/support/test_output.h"

#include "game/field/records/char_status.h"
#include "game/field/records/character_save.h"
#include "game/field/records/game_object.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/framework/scene_globals.h"
#include "game/scenes/option_overlay.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>

namespace {

using namespace plat::input::dik;

struct Shot {
    const char* name; // golden and screenshot file name
    uint64_t frame; // the frame pictured
    uint32_t scene; // the scene expected on it
    uint32_t start; // the scene of the first frame
    std::vector<std::pair<uint64_t, uint32_t>> keys; // key pushed on a frame (held three frames)
    int saves = 0; // save characters "Save/Char00.sav" onwards, there before the start
    std::optional<scenario::FieldParty> field = {}; // a party entering the field after frame 5
    int32_t push = 0; // not 0: its first player walks right by the arrow key
    bool board = false; // after frame 1 a party of three stands on the quest board at stage 1
    bool fast = false; // left Ctrl held from frame 1 on
    bool prologue = false; // on the board with the town's quest only open: the prologue plays
};

// Three jobs on the board: the town and stage 1 explained, stage 2 open, the rest locked.
void EnterQuestBoard(bool prologue)
{
    scenario::FieldParty party { 1, kQuestExplained, {} };
    for (int32_t job : { 0, 3, 5 }) {
        scenario::PartyMember member;
        member.job = job;
        party.members.push_back(member);
    }
    scenario::EnterField(party);
    QuestState[0] = prologue ? kQuestOpen : kQuestExplained;
    if (prologue)
        CurrentStage = 0; // a new party stands in the town
    QuestState[2] = kQuestOpen;
    CurrentScene = kSceneStageSelect;
}

// A save character of job `slot` mod 7 named after its slot.
void WriteSaves(int count)
{
    for (int slot = 0; slot < count; ++slot) {
        GameObject character;
        character.stats = NewCharacterStats;
        character.type = slot % kJobCount;
        character.active = 1;
        std::snprintf(character.name.data(), character.name.size(), "Hero%d", slot);
        CharStatus status;
        status.InitSkillList(character.type);
        SaveCharacter(&character, slot, &status);
    }
}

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
    script.start_scene = shot.start;
    script.capture(shot.frame);
    // Long enough for a pad to take it; a key read as a push is taken on its first frame.
    for (const auto& [frame, key] : shot.keys)
        script.hold(frame, frame + 2, key);
    const int saves = shot.saves;
    script.before_start([saves](const std::filesystem::path&) { WriteSaves(saves); });
    if (shot.field) {
        script.enter_field(5, *shot.field);
        // The party's first player walks right by the arrow key from its first frame.
        if (shot.push != 0)
            script.hold(6, shot.frame, DIK_RIGHT);
    }
    if (shot.board)
        script.on_frame(1, [prologue = shot.prologue](const scenario::FrameView&) { EnterQuestBoard(prologue); });
    if (shot.fast)
        script.hold(1, shot.frame, DIK_LCONTROL);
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
    ::testing::Values(Shot { "scene-11-key-config", 40, kSceneKeyConfig, kSceneKeyConfig, {} },
        Shot { "scene-11-key-config-layout", 40, kSceneKeyConfig, kSceneKeyConfig, { { 40, DIK_L } } },
        Shot { "option-overlay", 60, kSceneKeyConfig, kSceneKeyConfig, { { 20, DIK_F1 } } },
        Shot { "scene-00-opening-logo", 100, kSceneOpening, kSceneOpening, {} },
        Shot { "scene-00-opening-cut-in", 90, kSceneOpening, kSceneOpening, { { 5, DIK_Z } } },
        // The press-a-button plate blinks on over the first cut-in and its two lettered bands.
        Shot { "scene-00-opening-press-button", 109, kSceneOpening, kSceneOpening, { { 5, DIK_Z } } },
        Shot { "scene-01-title-menu", 40, kSceneTitle, kSceneTitle, { { 25, DIK_Z } } },
        Shot { "scene-02-new-character-name-grid", 30, kSceneNewChar, kSceneNewChar,
            { { 5, DIK_RETURN }, { 12, DIK_Z }, { 18, DIK_Z } } },
        Shot { "scene-02-new-character-points", 40, kSceneNewChar, kSceneNewChar,
            { { 5, DIK_DOWN }, { 11, DIK_DOWN }, { 17, DIK_RETURN }, { 23, DIK_RIGHT }, { 29, DIK_RIGHT } } },
        Shot { "scene-03-login-two-players", 40, kSceneLogin, kSceneLogin,
            { { 5, DIK_Z }, { 11, DIK_W }, { 17, DIK_Z }, { 23, DIK_J } }, 3 },
        // Stage 1 with its quest running: the quest line over the field, scrolled right.
        Shot { "scene-9-field", 90, kSceneField, kSceneKeyConfig, {}, 0,
            scenario::FieldParty { 1, kQuestRunning, { {} } }, 6 },
        // Four jobs standing in stage 1 with their status panels.
        Shot { "scene-9-field-party", 12, kSceneField, kSceneKeyConfig, {}, 0, FourJobs(), 0 },
        // The party glided up from stage 1 towards the town, the town's panel sliding in.
        Shot { "scene-07-quest-board", 24, kSceneStageSelect, kSceneNone, { { 10, DIK_UP } }, 0, {}, 0, true },
        // OK on stage 1, whose quest was explained: the map grows about it.
        Shot { "scene-07-quest-board-zoom", 30, kSceneStageSelect, kSceneNone, { { 10, DIK_Z } }, 0, {}, 0, true },
        Shot { "scene-07-quest-board-prologue", 60, kSceneStageSelect, kSceneNone, {}, 0, {}, 0, true, false, true },
        Shot { "scene-08-save-menu", 20, kSceneSaveMenu, kSceneSaveMenu, {}, 2 },
        // Left Ctrl runs the roll nine times as fast: the middle of the roll, and its closing line.
        Shot { "scene-10-staff-roll", 170, kSceneEnding, kSceneEnding, {}, 0, {}, 0, false, true },
        Shot { "scene-10-staff-roll-end", 339, kSceneEnding, kSceneEnding, {}, 0, {}, 0, false, true },
        Shot { "scene-10-ending-final", 350, kSceneEnding, kSceneEnding, {}, 0, {}, 0, false, true },
        // The switch pushed once: players may hurt one another.
        Shot { "scene-12-config-menu", 20, kSceneConfigMenu, kSceneConfigMenu, { { 10, DIK_Z } } }),
    [](const ::testing::TestParamInfo<Shot>& shot) {
        std::string name = shot.param.name;
        for (char& c : name) {
            if (c == '-')
                c = '_';
        }
        return name;
    });

} // namespace
