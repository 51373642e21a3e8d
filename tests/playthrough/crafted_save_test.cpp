// A save made by hand with numbers no play could reach (a strength of a million, HP, SP and money
// at the top of their type, a stat change at the bottom, an item count that one more pick-up would
// wrap) is loaded from the title, shown in the file select, and played into stage 1 through a
// fight and the drops: every number is brought back in range with a red line naming the save and
// the field, and nothing overflows on the way (the checked build stops on any signed overflow).
#include "tests/playthrough/playthrough_driver.h"
#include "tests/support/scenario.h"

#include "game/field/records/char_status.h"
#include "game/field/records/character_save.h"
#include "game/field/records/game_object.h"
#include "game/field/records/item_database.h"
#include "game/field/records/item_record.h"
#include "game/field/records/object_tables.h"
#include "game/framework/game_callbacks.h"
#include "game/framework/scene_globals.h"
#include "game/frontend/title_scene.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using playthrough::Driver;

void WriteCraftedSave()
{
    StatBlock stats = NewCharacterStats;
    stats.str = 1000000;
    stats.int_ = 1000000;
    stats.vit = 1 << 30;
    stats.hp = stats.maxHp = INT_MAX;
    stats.sp = stats.maxSp = INT_MAX;
    stats.statChange[0] = INT_MIN;
    playthrough::FiledCharacter filed = playthrough::StartingCharacter(0, "Crafted", stats);
    CharStatus& status = filed.status;
    status.selectedSkill = status.skills[0].id;
    status.AddItem(ItemKindConsumable, 82);
    status.items[0][0].count = INT_MAX;
    status.money = INT_MAX;
    SaveCharacter(&filed.character, 0, &filed.status);
}

TEST(CraftedSave, NumbersNoPlayCouldReachAreBroughtBackAndTheFieldPlaysSafely)
{
    Driver driver;
    GameObject loaded;
    CharStatus loadedStatus;
    int32_t moneyAfterDrops = -1;
    driver.Then("title", playthrough::SkipToTitleMenu())
        .Then("load game", playthrough::ChooseTitleEntry(kTitleLoadGame))
        .Then("file select", playthrough::WaitScene(kSceneLogin))
        .Then("file select shows", playthrough::WaitFrames(20))
        .Then("joined", playthrough::JoinAndGoOn())
        .Then("prologue", playthrough::PageBoardTalk())
        .Then("stage 1 chosen", playthrough::BoardTo(1))
        .Then("explanation", playthrough::PageBoardTalk())
        .Then("stage 1", playthrough::WaitFieldPlay())
        .Then("as loaded",
            [&](Driver&) {
                loaded = *PartyObjects[0];
                loadedStatus = *GetCharStatus(PartyObjects[0]);
                return true;
            })
        .Then("intro", playthrough::PageTalk())
        .Then("fight", playthrough::Fight(2, true))
        .Then("drops picked up", playthrough::PickUpDrops(600))
        .Then("purse",
            [&](Driver&) {
                moneyAfterDrops = GetCharStatus(PartyObjects[0])->money;
                return true;
            })
        .Then("end", [](Driver&) {
            QuitGame();
            return true;
        });
    scenario::Script script;
    script.start_scene = kSceneTitle;
    script.frame_limit = 8000;
    script.before_start([](const std::filesystem::path&) { WriteCraftedSave(); });
    driver.Attach(script);
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    ASSERT_TRUE(driver.Done()) << driver.Progress();

    EXPECT_EQ(loaded.stats.str, 999);
    EXPECT_EQ(loaded.stats.int_, 999);
    EXPECT_EQ(loaded.stats.vit, 999);
    EXPECT_EQ(loaded.stats.maxHp, 99999);
    EXPECT_EQ(loaded.stats.maxSp, 99999);
    EXPECT_EQ(loaded.stats.statChange[0], -1998);
    EXPECT_EQ(loadedStatus.items[0][0].count, 9999);
    // Money picked up on top of the most a purse holds stays there.
    EXPECT_EQ(moneyAfterDrops, kMaxMoney);
    // The log is HTML and writes ">" as an entity.
    for (const char* field :
        { "str 1000000 -&gt; 999", "maxHp 2147483647 -&gt; 99999", "agi change -2147483648 -&gt; -1998",
            "money 2147483647 -&gt; 999999999", "item count 2147483647 -&gt; 9999" })
        EXPECT_TRUE(result.log_contains(std::string("Char00.sav: ") + "範囲外の値を直しました: " + field)) << field;
}

} // namespace
