// The way to the ending as a player walks it: a save made in code has every stage cleared but the
// last quest stage, whose foe has fallen and whose report is still to make. The title loads it,
// the board leads to stage 7, the report there ends in the result screen, the board plays the
// all-clear talk and saves the party, the staff roll runs to its final picture and a button goes
// back to the title. The roll and its final picture are compared with golden images.
#include "tests/playthrough/playthrough_driver.h"
#include "tests/support/golden.h"
#include "tests/support/log_errors.h"
#include "tests/support/scenario.h"
#include "tests/support/test_output.h"

#include "game/field/interface/result_screen.h"
#include "game/field/records/char_status.h"
#include "game/field/records/character_file.h"
#include "game/field/records/character_save.h"
#include "game/field/records/game_object.h"
#include "game/field/records/item_database.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/framework/game_callbacks.h"
#include "game/framework/scene_globals.h"
#include "game/frontend/ending_scene.h"
#include "game/frontend/stage_select.h"
#include "game/frontend/title_scene.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

using playthrough::Driver;

constexpr int32_t kLastQuestStage = 7;
constexpr int32_t kReporter = 28;

// A sordman who has cleared stages 0..6 and defeated stage 7's foe: its report is all that is
// left.
void WriteNearlyClearedSave()
{
    StatBlock stats(400, 120, 60, 40, 30, 10, 30, 10, 0);
    stats.level = 42;
    for (int32_t stage = 0; stage < kLastQuestStage; ++stage)
        stats.quest[size_t(stage)] = kQuestCleared;
    stats.quest[kLastQuestStage] = kQuestAchieved;
    playthrough::FiledCharacter filed = playthrough::StartingCharacter(0, "Ende", stats);
    SaveCharacter(&filed.character, 0, &filed.status);
}

// Waits through the roll and pushes the button on the final picture.
Driver::Step LeaveTheEnding()
{
    return [](Driver& d) {
        if (CurrentScene == kSceneTitle)
            return true;
        if (CurrentScene == kSceneEnding && ScenePhase == kEndingFinal && d.StepFrames() % 30 == 29)
            d.Push(plat::input::dik::DIK_Z, 10);
        return false;
    };
}

TEST(EndingRoute, TheLastReportLeadsThroughTheAllClearAndTheStaffRollBackToTheTitle)
{
    Driver driver;
    std::map<std::string, scenario::Image> shots;
    int32_t rank = -1;
    int32_t savedAtEnding = -1;
    driver.Then("title", playthrough::SkipToTitleMenu())
        .Then("load game", playthrough::ChooseTitleEntry(kTitleLoadGame))
        .Then("file select", playthrough::WaitScene(kSceneLogin))
        .Then("joined", playthrough::JoinAndGoOn())
        .Then("board", playthrough::WaitScene(kSceneStageSelect))
        .Then("stage 7 chosen", playthrough::BoardTo(kLastQuestStage))
        .Then("stage 7", playthrough::WaitFieldPlay())
        .Then("intro", playthrough::PageTalk())
        .Then("report", playthrough::TalkTo(kReporter))
        .Then("result screen", playthrough::FinishResultScreen())
        .Then("rank",
            [&](Driver&) {
                rank = ResultRank;
                return true;
            })
        .Then("all-clear talk", playthrough::PageBoardTalk())
        .Then("ending", playthrough::WaitScene(kSceneEnding))
        .Then("saved before the ending",
            [&](Driver&) {
                GameObject saved;
                savedAtEnding = LoadCharacter(&saved, 0) == 0 ? saved.stats.quest[kLastQuestStage] : -1;
                return true;
            })
        .Then("roll goes on", playthrough::WaitFrames(600))
        .Then("staff roll shot", playthrough::Shot(shots, "ending-route-staff-roll"))
        .Then("final picture", playthrough::Until([] { return ScenePhase == kEndingFinal; }))
        .Then("final shows", playthrough::WaitFrames(10))
        .Then("final shot", playthrough::Shot(shots, "ending-route-final"))
        .Then("back at the title", LeaveTheEnding())
        .Then("end", [](Driver&) {
            QuitGame();
            return true;
        });
    scenario::Script script;
    script.start_scene = kSceneTitle;
    script.frame_limit = 6000;
    script.before_start([](const std::filesystem::path&) { WriteNearlyClearedSave(); });
    driver.Attach(script);
    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.watch("phase", [] { return int64_t(ScenePhase); });
    script.watch("stage", [] { return int64_t(CurrentStage); });
    script.watch("field state", [] { return int64_t(FieldSubState); });
    script.watch("roll", [] { return int64_t(EndingRollCounter); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    ASSERT_TRUE(driver.Done()) << driver.Progress();
    EXPECT_FALSE(result.hit_frame_limit);
    EXPECT_TRUE(scenario::LogHasNoErrors(result.log));

    EXPECT_EQ(shots.size(), 2u);
    for (const auto& [name, picture] : shots) {
        EXPECT_TRUE(scenario::MatchesGolden(picture, name));
        scenario::SaveScreenshot(picture, name);
    }

    const auto& scenes = result.watch("scene");
    EXPECT_EQ(playthrough::Sequence(scenes),
        (std::vector<int64_t> {
            kSceneTitle, kSceneLogin, kSceneStageSelect, kSceneField, kSceneStageSelect, kSceneEnding, kSceneTitle }));
    // The field was stage 7's, left through game clear and the result screen.
    const auto field = std::find(scenes.begin(), scenes.end(), int64_t(kSceneField)) - scenes.begin();
    EXPECT_EQ(result.watch("stage")[size_t(field)], kLastQuestStage);
    const std::vector<int64_t> states = playthrough::Sequence(result.watch("field state"));
    EXPECT_NE(std::find(states.begin(), states.end(), kFieldGameClear), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), kFieldResult), states.end());
    EXPECT_GE(rank, 0);
    // The board's all-clear talk, then the ending: the roll to its end, then the final picture.
    const std::vector<int64_t> phases = playthrough::Sequence(result.watch("phase"));
    EXPECT_NE(std::find(phases.begin(), phases.end(), kStageSelectAllClear), phases.end());
    const auto& roll = result.watch("roll");
    EXPECT_GE(*std::max_element(roll.begin(), roll.end()), kEndingRollLength);
    // The party was saved before the ending: stage 7 cleared, stage 8 open.
    EXPECT_EQ(savedAtEnding, kQuestCleared);
    const std::string bytes = game.read_file("SAVE\\Char00.sav");
    GameObject object;
    CharStatus status;
    ASSERT_TRUE(
        DecodeCharacterFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), object, status)
            .ok);
    EXPECT_EQ(object.stats.quest[kLastQuestStage], kQuestCleared);
    EXPECT_EQ(object.stats.quest[kLastQuestStage + 1], kQuestOpen);
    EXPECT_EQ(object.stats.level, 42);
}

} // namespace
