// The front end as a player meets it, headless on the sample resources: a button skips the
// opening, the title's new-character entry creates "テスト" in the first save slot, the title
// loads the game, the file select shows the character and player 0 goes on with it.
#include "tests/front_end_scenario/new_character_steps.h"
#include "tests/support/golden.h"
#include "tests/support/key_player.h"
#include "tests/support/scenario.h"

#include "game/field/records/char_status.h"
#include "game/field/records/character_file.h"
#include "game/field/records/game_object.h"
#include "game/field/records/item_database.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/party_state.h"
#include "game/field/stage/field_state.h"
#include "game/framework/scene_globals.h"
#include "game/frontend/new_char_scene.h"
#include "game/frontend/opening_scene.h"
#include "game/frontend/title_scene.h"

#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace plat::input::dik;

bool AllLoaded(std::initializer_list<const CellImage*> images)
{
    return std::all_of(images.begin(), images.end(), [](const CellImage* i) { return i->GetTexture() != nullptr; });
}

TEST(FrontEndScenario, NewCharacterThenLoadGameAndGoOnWithIt)
{
    scenario::Script script;
    scenario::Player player(script, 10);
    const auto [newCharacter, named] = front_end::NewCharacterUpToTheSlotChoice(player); // on slot 0
    const uint64_t slots = player.frame();
    player.Press(DIK_RETURN).Press(DIK_RETURN).Wait(70); // save it, back to the title
    player.Press(DIK_Z).Press(DIK_RETURN).Wait(70); // load game
    const uint64_t login = player.frame();
    player.Press(DIK_Z).Press(DIK_Z).Press(DIK_Z).Wait(70); // join, confirm, go on
    script.frame_limit = player.frame();
    script.capture(named);
    // The slot choice on the frame before the push that opens the overwrite question; the file
    // select once player 0 has joined and confirmed.
    script.capture(slots - 1);
    script.capture(login + 13);

    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.watch("save index 0", [] { return int64_t(PartySaveIndex[0]); });
    script.watch("quest 1", [] { return int64_t(QuestState[1]); });
    script.watch("saves", [] { return int64_t(SaveCharCount); });
    bool openingLoaded = false;
    bool titleLoaded = false;
    bool newCharLoaded = false;
    bool loginLoaded = false;
    script.every_frame([&](const scenario::FrameView&) {
        if (CurrentScene == kSceneTitle && SceneInitialized) {
            const OpeningImages& o = GetOpeningImages();
            openingLoaded = AllLoaded({ &o.logo, &o.pressButton, &o.wipe, &o.particles });
            for (const auto* list : { &o.cutIns, &o.backgrounds })
                for (const CellImage& image : *list)
                    openingLoaded = openingLoaded && image.GetTexture() != nullptr;
            for (const CellImage& image : o.layers)
                openingLoaded = openingLoaded && image.GetTexture() != nullptr;
            titleLoaded = true;
            for (size_t i = 0; i < 5; ++i)
                titleLoaded = titleLoaded && SceneSprites[i].GetTexture() != nullptr;
            for (const CellImage& image : GetTitlePictures())
                titleLoaded = titleLoaded && image.GetTexture() != nullptr;
        }
        if (CurrentScene == kSceneNewChar && SceneInitialized) {
            NewCharImages& n = GetNewCharImages();
            newCharLoaded = AllLoaded({ &n.ringIcons, &n.ringStatus, &n.ringDigits, &n.weaponIcons, &n.armourIcons });
            for (const CellImage& image : n.slots)
                newCharLoaded = newCharLoaded && image.GetTexture() != nullptr;
        }
        if (CurrentScene == kSceneLogin && SceneInitialized) {
            loginLoaded = true;
            for (size_t i = 0; i < 8; ++i)
                loginLoaded = loginLoaded && SceneSprites[i].GetTexture() != nullptr;
        }
    });

    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    const auto& scenes = result.watch("scene");

    // Opening -> title -> new character -> title -> file select -> stage select.
    const uint64_t title = scenario::FirstSeen(scenes, 1, kSceneTitle);
    ASSERT_GT(title, 0u);
    EXPECT_LT(title, 40u);
    EXPECT_EQ(scenes[newCharacter - 1], kSceneNewChar);
    EXPECT_EQ(scenes[login - 1], kSceneLogin);
    const uint64_t stageSelect = scenario::FirstSeen(scenes, 1, kSceneStageSelect);
    ASSERT_GT(stageSelect, login);
    EXPECT_EQ(result.watch("save index 0")[stageSelect - 1], 0);
    // The character's town and first stage are open, and the party's table says so.
    EXPECT_EQ(result.watch("quest 1")[stageSelect - 1], kQuestOpen);
    EXPECT_EQ(result.watch("saves")[login - 1], 1);

    // Every picture the four scenes load was found in the sample set.
    EXPECT_TRUE(openingLoaded);
    EXPECT_TRUE(titleLoaded);
    EXPECT_TRUE(newCharLoaded);
    EXPECT_TRUE(loginLoaded);

    ASSERT_TRUE(result.wrote("Save/Char00.sav"));
    const std::string bytes = game.read_file("SAVE\\Char00.sav");
    GameObject saved;
    CharStatus status;
    ASSERT_TRUE(
        DecodeCharacterFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), saved, status).ok);
    EXPECT_STREQ(saved.name.data(), "テスト");
    EXPECT_EQ(saved.type, 0);
    EXPECT_EQ(saved.look, 0);
    EXPECT_EQ(saved.stats.maxHp, 50);
    EXPECT_EQ(saved.stats.statusPoints, 30);
    EXPECT_EQ(saved.stats.str, 1);
    EXPECT_EQ(status.weapon, GetStartingEquipment(0, 0));
    EXPECT_EQ(status.armour, GetStartingEquipment(0, 1));
    EXPECT_EQ(status.accessory, GetStartingEquipment(0, 2));
    EXPECT_EQ(status.CountItem(0, static_cast<uint32_t>(status.weapon)), 1);
    EXPECT_EQ(status.skills[0].id, 0);
    EXPECT_EQ(status.selectedSkill, 0);

    for (const auto& [frame, name] : { std::pair { named, "front-end-name-entry" },
             std::pair { slots - 1, "front-end-slot-choice" }, std::pair { login + 13, "front-end-login" } }) {
        const scenario::Image* image = result.frame(frame);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_TRUE(scenario::MatchesGolden(*image, name));
    }
}

TEST(FrontEndScenario, QuitFromTheTitleEndsTheProgram)
{
    scenario::Script script;
    script.start_scene = kSceneTitle;
    // After the logo has landed: the menu, up to the last entry, and quit.
    scenario::Player player(script, 150);
    player.Press(DIK_Z).Press(DIK_UP).Press(DIK_RETURN).Wait(80);
    script.frame_limit = player.frame() + 100;
    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    EXPECT_FALSE(result.hit_frame_limit);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_LT(result.frames, player.frame());
}

} // namespace
