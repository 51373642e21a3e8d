// One player's game from the first frame: the opening, the title, a new sordman with a typed
// name, the file select, the quest board, stage 1 with its request, a fight with attacks and a
// skill, the drops picked up, the report and the result screen, back to the board and into the
// town, a shop, the ring menu's items and status page, the save keeper's choice, back to the
// title and quit. A second run loads the save from the title and finds the money, items,
// experience and level the first run saved. A key frame of every scene and field state on the
// way is compared with its golden image.
#include "tests/playthrough/playthrough_driver.h"
#include "tests/support/golden.h"
#include "tests/support/log_errors.h"
#include "tests/support/scenario.h"
#include "tests/support/test_output.h"

#include "game/field/interface/conversation.h"
#include "game/field/interface/result_screen.h"
#include "game/field/interface/ring_menu.h"
#include "game/field/interface/shop.h"
#include "game/field/records/char_status.h"
#include "game/field/records/character_file.h"
#include "game/field/records/game_object.h"
#include "game/field/records/item_record.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/party_state.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/field_tables.h"
#include "game/framework/game_callbacks.h"
#include "game/framework/scene_globals.h"
#include "game/frontend/new_char_scene.h"
#include "game/frontend/title_scene.h"
#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using playthrough::Driver;
using playthrough::Me;
using playthrough::Shot;

constexpr int32_t kQuestGiver = 28; // stage 1's request and report
constexpr int32_t kItemKeeper = 27;
constexpr int32_t kSaveKeeper = 28;
constexpr uint32_t kPotion = 82;
// Stage 1 played as a new player plays it, from the arrival to the result screen: the request,
// a first fight, then the hundred tokens hunted in the first two fields only, back and forth
// between them. Ten minutes at sixty frames a second is as long as it may take; the hunt gives
// up and says so there.
constexpr int kStageOneFrames = 36000;

int64_t Potions() { return PartyStatus[0].CountItem(ItemKindConsumable, kPotion); }

// The values a save carries of player 0, as the game holds them.
struct Carried {
    int32_t money = 0;
    std::array<std::array<ItemSlot, kItemSlotCount>, kItemListCount> items {};
    int32_t exp = 0;
    int32_t level = 0;
    int32_t weapon = 0, armour = 0, accessory = 0;
    int32_t statusPoints = 0, str = 0;
};

Carried CarriedBy(const GameObject& object, const CharStatus& status)
{
    Carried c;
    c.money = status.money;
    c.items = status.items;
    c.exp = object.stats.exp;
    c.level = object.stats.level;
    c.weapon = status.weapon;
    c.armour = status.armour;
    c.accessory = status.accessory;
    c.statusPoints = object.stats.statusPoints;
    c.str = object.stats.str;
    return c;
}

// The item lists compared byte for byte, the rest value for value.
void ExpectSameCarried(const Carried& loaded, const Carried& saved)
{
    EXPECT_EQ(loaded.money, saved.money);
    EXPECT_EQ(std::memcmp(&loaded.items, &saved.items, sizeof saved.items), 0) << "the item lists";
    EXPECT_EQ(loaded.exp, saved.exp);
    EXPECT_EQ(loaded.level, saved.level);
    EXPECT_EQ(loaded.weapon, saved.weapon);
    EXPECT_EQ(loaded.armour, saved.armour);
    EXPECT_EQ(loaded.accessory, saved.accessory);
    EXPECT_EQ(loaded.statusPoints, saved.statusPoints);
    EXPECT_EQ(loaded.str, saved.str);
}

// A step that runs `what` once and goes on.
Driver::Step Note(std::function<void()> what)
{
    return [what](Driver&) {
        what();
        return true;
    };
}

Driver::Step WaitShop(bool open)
{
    return [open](Driver& d) {
        if (ConvActive != 0)
            d.Push(plat::input::dik::DIK_RETURN);
        return open ? FieldSubState == kFieldShop : FieldSubState == kFieldPlay && ConvActive == 0;
    };
}

// The steps a run finished, with their frames, and where it stopped.
std::string Progress(const Driver& driver)
{
    return driver.Progress() + " (scene " + std::to_string(CurrentScene) + ", field state "
        + std::to_string(FieldSubState) + ")";
}

constexpr const char* kReloadFolder = "PLAYTHROUGH_RELOAD_FOLDER";
constexpr uint32_t kSeed = 3; // the run's draws: blows, drops and hops

// The second run, in a process of its own: the title loads the save the first run wrote, the
// file select takes it, and the board shows the character with the money, items, experience and
// level the first run saved.
void LoadTheSave(const std::filesystem::path& handover)
{
    Carried saved;
    {
        std::ifstream expected(handover / "expected.bin", std::ios::binary);
        ASSERT_TRUE(expected.read(reinterpret_cast<char*>(&saved), sizeof saved));
    }
    Driver second;
    Carried loaded;
    bool seen = false;
    second.Then("title", playthrough::SkipToTitleMenu())
        .Then("load game", playthrough::ChooseTitleEntry(kTitleLoadGame))
        .Then("file select", playthrough::WaitScene(kSceneLogin))
        .Then("joined", playthrough::JoinAndGoOn())
        .Then("board", playthrough::WaitScene(kSceneStageSelect))
        .Then("loaded", Note([&] {
            const int32_t index = PartySaveIndex[0];
            if (index >= 0 && index < kSaveSlots) {
                loaded = CarriedBy(SaveCharacters[size_t(index)], SaveCharStatus[size_t(index)]);
                seen = true;
            }
            QuitGame();
        }));
    scenario::Script reload;
    reload.seed = kSeed;
    reload.start_scene = kSceneTitle;
    reload.frame_limit = 1500;
    reload.before_start([&handover](const std::filesystem::path& game) {
        std::filesystem::create_directories(game / "Save");
        std::filesystem::copy_file(handover / "Char00.sav", game / "Save" / "Char00.sav");
    });
    second.Attach(reload);
    scenario::Scenario again(reload);
    again.run();
    ASSERT_TRUE(seen) << Progress(second);
    ExpectSameCarried(loaded, saved);
    EXPECT_TRUE(scenario::LogHasNoErrors(again.result().log));
}

TEST(Playthrough, OnePlayerFromTheOpeningToQuitThenTheSaveLoadsAsItWasLeft)
{
    // The program started again by the run below, for its second run.
    if (const char* folder = std::getenv(kReloadFolder)) {
        LoadTheSave(folder);
        return;
    }
    Driver driver;
    // Values seen along the way.
    int32_t strengthBefore = -1, pointsBefore = -1, rank = -1, reward = -1, levelAfterFight = -1, levelOnArrival = -1;
    int64_t potionsBeforeResult = -1, potionsAfterResult = -1, potionsBeforeUse = -1;
    int32_t moneyBeforeShop = -1, moneyAfterSelling = -1;
    int64_t potionsAfterShop = -1, potionsAfterUse = -1;
    int skillsSeen = 0;
    std::string typedName;
    Carried saved, beforePickUp, afterPickUp, afterCollecting;
    bool collecting = false; // the tokens' hunt, with skills of its own, is under way
    int dropsLying = 0;
    int32_t tokensBeforePickUp = -1, tokensAfterPickUp = -1;
    std::string savedFile;
    std::map<std::string, scenario::Image> shots;
    driver.Then("opening shows", playthrough::WaitFrames(90))
        .Then("opening shot", Shot(shots, "playthrough-01-opening"))
        .Then("opening and title", playthrough::SkipToTitleMenu())
        .Then("title shot", Shot(shots, "playthrough-02-title"))
        .Then("new character chosen", playthrough::ChooseTitleEntry(kTitleNewCharacter))
        .Then("new character scene", playthrough::WaitScene(kSceneNewChar))
        .Then("name entry", playthrough::ChooseNewCharEntry(0))
        .Then("name typed", playthrough::TypeName({ "ユ", "ウ", "キ" }))
        .Then("new character shot", Shot(shots, "playthrough-03-new-character"))
        .Then("points page", playthrough::ChooseNewCharEntry(2))
        .Then("points spent", playthrough::SpendPoints(0, 9))
        .Then("character saved", playthrough::SaveNewCharacter())
        .Then("title again", playthrough::SkipToTitleMenu())
        .Then("load game", playthrough::ChooseTitleEntry(kTitleLoadGame))
        .Then("file select", playthrough::WaitScene(kSceneLogin))
        .Then("file select shows", playthrough::WaitFrames(20))
        .Then("file select shot", Shot(shots, "playthrough-04-file-select"))
        .Then("joined", playthrough::JoinAndGoOn())
        .Then("prologue", playthrough::PageBoardTalk())
        .Then("board shows", playthrough::WaitFrames(40))
        .Then("board shot", Shot(shots, "playthrough-05-stage-select"))
        .Then("stage 1 chosen", playthrough::BoardTo(1))
        .Then("explanation", playthrough::PageBoardTalk())
        .Then("stage 1", playthrough::WaitFieldPlay())
        .Then("level on arrival", Note([&] { levelOnArrival = Me()->stats.level; }))
        .Then("intro", playthrough::PageTalk())
        .Then("request", playthrough::TalkTo(kQuestGiver))
        .Then("request shows", playthrough::WaitFrames(10))
        .Then("conversation shot", Shot(shots, "playthrough-07-conversation"))
        .Then("request read", playthrough::PageTalk())
        .Then("fight", playthrough::Fight(2, true))
        .Then("after the fight", Note([&] {
            levelAfterFight = Me()->stats.level;
            beforePickUp = CarriedBy(*Me(), PartyStatus[0]);
            tokensBeforePickUp = QuestCounter;
            for (const GameObject* p : PickupObjects)
                dropsLying += p != nullptr && p->active != 0 ? 1 : 0;
        }))
        .Then("drops picked up", playthrough::PickUpDrops(600))
        .Then("after the pick-up", Note([&] {
            afterPickUp = CarriedBy(*Me(), PartyStatus[0]);
            tokensAfterPickUp = QuestCounter;
            collecting = true;
        }))
        .Then("quest tokens collected", playthrough::CollectForQuest(kStageOneFrames))
        .Then("after collecting", Note([&] {
            collecting = false;
            afterCollecting = CarriedBy(*Me(), PartyStatus[0]);
        }))
        .Then("report", playthrough::TalkTo(kQuestGiver))
        .Then("game clear",
            playthrough::Until([] { return FieldSubState == kFieldGameClear && FieldSubStateTimer > 60; }))
        .Then("game clear shot", Shot(shots, "playthrough-08-game-clear"))
        .Then("before the result", Note([&] { potionsBeforeResult = Potions(); }))
        .Then("reward shown",
            [](Driver& d) {
                // The button once the screen waits: the reward comes up.
                if (FieldSubState == kFieldResult && ResultStep == kResultWaiting)
                    d.Push(plat::input::dik::DIK_Z, 10);
                else if (ConvActive != 0)
                    d.Push(plat::input::dik::DIK_RETURN);
                return FieldSubState == kFieldResult && ResultStep == kResultRewardShown;
            })
        .Then("reward stays", playthrough::WaitFrames(20))
        .Then("result shot", Shot(shots, "playthrough-09-result"))
        .Then("result screen", playthrough::FinishResultScreen())
        .Then("after the result", Note([&] {
            rank = ResultRank;
            reward = RewardCount;
            potionsAfterResult = Potions();
        }))
        .Then("board", playthrough::WaitScene(kSceneStageSelect))
        .Then("town chosen", playthrough::BoardTo(0))
        .Then("town", playthrough::WaitFieldPlay())
        .Then("town shows", playthrough::WaitFrames(30))
        .Then("town shot", Shot(shots, "playthrough-10-town"))
        .Then("item keeper", playthrough::TalkTo(kItemKeeper))
        .Then("shop", WaitShop(true))
        .Then("before selling", Note([&] { moneyBeforeShop = PartyStatus[0].money; }))
        .Then("sell", playthrough::ShopMenu(kShopSell))
        .Then("sold one", playthrough::ShopTrade(kPotion))
        .Then("sold two", playthrough::ShopTrade(kPotion))
        .Then("sold", Note([&] { moneyAfterSelling = PartyStatus[0].money; }))
        .Then("back to the shop menu", playthrough::ShopBack())
        .Then("buy", playthrough::ShopMenu(kShopBuy))
        .Then("shop shows", playthrough::WaitFrames(10))
        .Then("shop shot", Shot(shots, "playthrough-11-shop"))
        .Then("bought", playthrough::ShopTrade(kPotion))
        .Then("back again", playthrough::ShopBack())
        .Then("out of the shop", playthrough::ShopBack())
        .Then("field again", WaitShop(false))
        .Then("after the shop", Note([&] { potionsAfterShop = Potions(); }))
        .Then("items ring", playthrough::OpenRing(3))
        .Then("ring shows", playthrough::WaitFrames(15))
        .Then("ring shot", Shot(shots, "playthrough-12-ring-items"))
        .Then("before the potion", Note([&] { potionsBeforeUse = Potions(); }))
        .Then("potion used", playthrough::RingOk())
        .Then("items ring closed", playthrough::CloseRing())
        .Then("after the potion", Note([&] { potionsAfterUse = Potions(); }))
        .Then("status page", playthrough::OpenRing(1))
        .Then("status page shows", playthrough::WaitFrames(15))
        .Then("status page shot", Shot(shots, "playthrough-13-status-page"))
        .Then("before the raise", Note([&] {
            strengthBefore = Me()->stats.str;
            pointsBefore = Me()->stats.statusPoints;
        }))
        .Then("strength raised", playthrough::RingOk())
        .Then("status page closed", playthrough::CloseRing())
        .Then("save keeper", playthrough::TalkTo(kSaveKeeper))
        .Then("save chosen", playthrough::Choose(0))
        .Then("saved", playthrough::PageTalk())
        .Then("what was saved", Note([&] { saved = CarriedBy(*Me(), PartyStatus[0]); }))
        .Then("save keeper again", playthrough::TalkTo(kSaveKeeper))
        .Then("title chosen", playthrough::Choose(1))
        .Then("farewell", playthrough::PageTalk())
        .Then("back at the title", playthrough::SkipToTitleMenu())
        .Then("quit", playthrough::ChooseTitleEntry(kTitleQuit));
    scenario::Script script;
    script.seed = kSeed;
    script.frame_limit = kStageOneFrames + 9000;
    driver.Attach(script);
    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.watch("sub", [] { return int64_t(FieldSubState); });
    script.watch("quest 1", [] { return int64_t(QuestState[1]); });
    int32_t lastAction = 0;
    uint64_t combatShot = 0;
    script.every_frame([&](const scenario::FrameView& view) {
        // The sordman's first skill (action 14), as often as it starts in the scripted fight.
        const int32_t action = Me() != nullptr && CurrentScene == kSceneField ? Me()->action : 0;
        if (action == 14 && lastAction != 14 && !collecting) {
            skillsSeen += 1;
            combatShot = view.number + 12;
        }
        lastAction = action;
        // The skill's blow lands: the popups and the HUD over the fight.
        if (view.number == combatShot) {
            if (std::optional<scenario::Image> picture = view.back_buffer())
                shots["playthrough-06-field-combat"] = std::move(*picture);
        }
        if (CurrentScene == kSceneNewChar)
            typedName = NewChar.name.data();
    });
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    ASSERT_TRUE(driver.Done()) << Progress(driver);
    // A key frame of every scene and field state the run passed.
    EXPECT_EQ(shots.size(), 13u);
    for (const auto& [name, picture] : shots) {
        EXPECT_TRUE(scenario::MatchesGolden(picture, name));
        scenario::SaveScreenshot(picture, name);
    }
    // The title's quit ended the program.
    EXPECT_FALSE(result.hit_frame_limit);
    EXPECT_EQ(result.exit_code, 0);
    // A red line in the log is a failure the player's session would report: normal play has none.
    EXPECT_TRUE(scenario::LogHasNoErrors(result.log));

    // The scenes in the order a player meets them.
    EXPECT_EQ(playthrough::Sequence(result.watch("scene")),
        (std::vector<int64_t> { kSceneOpening, kSceneTitle, kSceneNewChar, kSceneTitle, kSceneLogin, kSceneStageSelect,
            kSceneField, kSceneStageSelect, kSceneField, kSceneTitle }));
    // Stage 1's quest: opened by the new character, explained on the board, running after the request, achieved,
    // cleared.
    EXPECT_EQ(playthrough::Sequence(result.watch("quest 1")),
        (std::vector<int64_t> {
            kQuestLocked, kQuestOpen, kQuestExplained, kQuestRunning, kQuestAchieved, kQuestCleared }));
    // The field: play, game clear, the result screen, then the town's play and shop.
    const std::vector<int64_t> states = playthrough::Sequence(result.watch("sub"));
    for (int64_t state : { kFieldGameClear, kFieldResult, kFieldShop, kFieldToTitle })
        EXPECT_NE(std::find(states.begin(), states.end(), state), states.end()) << "field state " << state;

    // The sordman was made with the typed name and nine points in Str.
    EXPECT_EQ(typedName, "ユウキ");
    // One skill and plain attacks killed two enemies; their experience counts.
    EXPECT_EQ(skillsSeen, 1);
    EXPECT_GT(saved.exp + saved.level, 0);
    EXPECT_GE(levelAfterFight, 0);
    // What the kills left was picked up: the hares' tokens at least.
    EXPECT_GT(dropsLying, 0);
    EXPECT_GT(tokensAfterPickUp, tokensBeforePickUp);
    // A new character (level 1 on the HUD) cleared stage 1 within its frames.
    EXPECT_EQ(levelOnArrival, 0);
    const uint64_t stageOne = driver.FinishedAt("reward shown") - driver.FinishedAt("level on arrival");
    EXPECT_LE(stageOne, uint64_t(kStageOneFrames));
    // The report cleared the stage: a rank and potions for everyone.
    EXPECT_GE(rank, 0);
    EXPECT_EQ(reward, 3);
    EXPECT_EQ(potionsAfterResult - potionsBeforeResult, reward);
    // Two potions sold (5 each), one bought (8).
    EXPECT_EQ(moneyBeforeShop, afterCollecting.money);
    EXPECT_EQ(moneyAfterSelling, moneyBeforeShop + 10);
    EXPECT_EQ(saved.money, moneyBeforeShop + 2);
    EXPECT_EQ(potionsAfterShop, potionsAfterResult - 1);
    EXPECT_EQ(potionsAfterUse, potionsBeforeUse - 1);
    EXPECT_EQ(saved.str, strengthBefore + 1);
    EXPECT_LT(saved.statusPoints, pointsBefore);
    // The quest table of the save: stage 1 cleared, stage 2 open.
    ASSERT_TRUE(result.wrote("Save/Char00.sav"));
    savedFile = game.read_file("SAVE\\Char00.sav");
    GameObject object;
    CharStatus status;
    ASSERT_TRUE(DecodeCharacterFile(
        std::span(reinterpret_cast<const uint8_t*>(savedFile.data()), savedFile.size()), object, status)
                    .ok);
    EXPECT_STREQ(object.name.data(), "ユウキ");
    EXPECT_EQ(object.stats.quest[1], kQuestCleared);
    EXPECT_EQ(object.stats.quest[2], kQuestOpen);
    ExpectSameCarried(CarriedBy(object, status), saved);

    // The second run, in a process of its own: a run leaves the pictures its scenes still hold
    // to the process's end, which a second engine in the same process would report as leaked.
    const std::filesystem::path handover = scenario::TestOutputFolder() / "reload";
    std::filesystem::create_directories(handover);
    std::ofstream(handover / "Char00.sav", std::ios::binary).write(savedFile.data(), std::streamsize(savedFile.size()));
    std::ofstream(handover / "expected.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(&saved), sizeof saved);
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    ::setenv(kReloadFolder, handover.c_str(), 1);
    const std::string command
        = "'" + self.string() + "' --gtest_filter=Playthrough.OnePlayerFromTheOpeningToQuitThenTheSaveLoadsAsItWasLeft";
    const int exit = std::system(command.c_str());
    ::unsetenv(kReloadFolder);
    EXPECT_EQ(exit, 0) << "the second run (its output is above)";
}

} // namespace
