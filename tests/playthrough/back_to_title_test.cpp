// Two players after one player's session: a sordman goes alone into stage 1, walks back out to
// the board through its first field's left end, visits the town and takes the save keeper's
// way back to the title. Then the title loads the game again for two: the sordman on the first
// keyboard block and an archer on the second join the file select, and both stand in stage 1.
#include "tests/playthrough/playthrough_driver.h"
#include "tests/support/scenario.h"

#include "game/field/interface/conversation.h"
#include "game/field/records/char_status.h"
#include "game/field/records/character_save.h"
#include "game/field/records/game_object.h"
#include "game/field/records/item_database.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/party_state.h"
#include "game/field/stage/field_state.h"
#include "game/framework/game_callbacks.h"
#include "game/framework/scene_globals.h"
#include "game/frontend/title_scene.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <vector>

namespace {

using namespace plat::input::dik;
using playthrough::Driver;

constexpr int32_t kSaveKeeper = 28;
constexpr int32_t kBackToTitle = 1; // the save keeper's second choice
constexpr int32_t kBackToBoard = 0; // the first field's guide: "yes, back to the board"
constexpr std::array<int32_t, 2> kJobs = { 0, 3 }; // sordman, archer

// Two new characters in save slots 0 and 1, with the town and stage 1 open.
void WriteTwoCharacters()
{
    for (size_t slot = 0; slot < kJobs.size(); ++slot)
        playthrough::SaveStartingCharacter(int32_t(slot), kJobs[slot], slot == 0 ? "Aki" : "Ben", NewCharacterStats);
}

// Walks player 0 left into the first field's left end, which calls its guide over.
Driver::Step WalkIntoTheLeftEnd()
{
    return [](Driver& d) {
        d.Hold(DIK_LEFT, ConvActive == 0);
        return ConvActive != 0;
    };
}

TEST(BackToTitle, TwoPlayersAfterOnePlayersSessionBothStandInStageOne)
{
    Driver driver;
    std::array<int32_t, 4> jobsInField { -1, -1, -1, -1 };
    const std::vector<playthrough::PadKeys> pads = { { DIK_Z, DIK_RIGHT }, { DIK_W, DIK_J } };
    driver.Then("title", playthrough::SkipToTitleMenu())
        .Then("load game", playthrough::ChooseTitleEntry(kTitleLoadGame))
        .Then("file select", playthrough::WaitScene(kSceneLogin))
        .Then("alone", playthrough::JoinAndGoOn())
        .Then("board", playthrough::PageBoardTalk())
        .Then("stage 1 chosen", playthrough::BoardTo(1))
        .Then("explanation", playthrough::PageBoardTalk())
        .Then("stage 1", playthrough::WaitFieldPlay())
        .Then("intro", playthrough::PageTalk())
        .Then("to the left end", WalkIntoTheLeftEnd())
        .Then("back to the board chosen", playthrough::Choose(kBackToBoard))
        .Then("board again", playthrough::WaitScene(kSceneStageSelect))
        .Then("town chosen", playthrough::BoardTo(0))
        .Then("town", playthrough::WaitFieldPlay())
        .Then("save keeper", playthrough::TalkTo(kSaveKeeper))
        .Then("title chosen", playthrough::Choose(kBackToTitle))
        .Then("farewell", playthrough::PageTalk())
        .Then("title again", playthrough::SkipToTitleMenu())
        .Then("load game again", playthrough::ChooseTitleEntry(kTitleLoadGame))
        .Then("file select again", playthrough::WaitScene(kSceneLogin))
        .Then("two joined", playthrough::JoinAll(pads))
        .Then("board for two", playthrough::PageBoardTalk())
        .Then("stage 1 for two", playthrough::BoardTo(1))
        .Then("explanation for two", playthrough::PageBoardTalk())
        .Then("stage 1 with two", playthrough::WaitFieldPlay())
        .Then("a while in it", playthrough::WaitFrames(60))
        .Then("who stands there", [&](Driver&) {
            for (size_t slot = 0; slot < jobsInField.size(); ++slot) {
                const GameObject* p = PartyObjects[slot];
                jobsInField[slot] = p != nullptr && p->active != 0 && p->stats.hp > 0 ? p->type : -1;
            }
            QuitGame();
            return true;
        });
    scenario::Script script;
    script.start_scene = kSceneTitle;
    script.frame_limit = 8000;
    script.before_start([](const std::filesystem::path&) { WriteTwoCharacters(); });
    driver.Attach(script);
    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.watch("stage", [] { return int64_t(CurrentStage); });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    ASSERT_TRUE(driver.Done()) << driver.Progress();

    // Alone through stage 1, the board, the town and the title; then the two into stage 1.
    EXPECT_EQ(playthrough::Sequence(result.watch("scene")),
        (std::vector<int64_t> { kSceneTitle, kSceneLogin, kSceneStageSelect, kSceneField, kSceneStageSelect,
            kSceneField, kSceneTitle, kSceneLogin, kSceneStageSelect, kSceneField }));
    EXPECT_EQ(jobsInField, (std::array<int32_t, 4> { kJobs[0], kJobs[1], -1, -1 }));
}

} // namespace
