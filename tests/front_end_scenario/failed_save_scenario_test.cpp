// A save that cannot be written, as a player meets it: he creates "テスト" over his old character
// in slot 0 while a plain file stands where the Save folder belongs. He hears the refusal, reads
// the reason in a message box, is back at the slot choice with his character, and the old file
// is untouched. Once the folder is back he saves again, and the new character is there.
#include "tests/front_end_scenario/new_character_steps.h"
#include "tests/support/key_player.h"
#include "tests/support/scenario.h"

#include "game/field/records/char_status.h"
#include "game/field/records/character_file.h"
#include "game/field/records/character_save.h"
#include "game/field/records/game_object.h"
#include "game/field/records/party_state.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "game/frontend/new_char_scene.h"

#include "platform/input/dik_codes.h"
#include "platform/os/os.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

namespace {

using namespace plat::input::dik;
namespace fs = std::filesystem;

constexpr uint32_t kSeRefused = 15;
constexpr uint32_t kSeConfirm = 44;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string NameIn(const std::string& bytes)
{
    GameObject object;
    CharStatus status;
    const auto view = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return DecodeCharacterFile(view, object, status).ok ? std::string(object.name.data()) : std::string("(damaged)");
}

TEST(FailedSaveScenario, ASaveIntoAFileInsteadOfAFolderIsToldKeepsTheOldFileAndCanBeTriedAgain)
{
    scenario::Script script;
    std::string oldFile;
    script.before_start([&oldFile](const fs::path& folder) {
        fs::create_directories(folder / "Save");
        GameObject old;
        std::snprintf(old.name.data(), old.name.size(), "%s", "Old");
        CharStatus status;
        status.InitSkillList(0);
        ASSERT_TRUE(SaveCharacter(&old, 0, &status).written);
        oldFile = ReadAll(folder / "Save" / "Char00.sav");
    });
    scenario::Player player(script, 10);
    front_end::NewCharacterUpToTheSlotChoice(player); // on the free slot 1
    player.Press(DIK_UP); // slot 0, the old character
    player.Press(DIK_RETURN); // the overwrite question
    const uint64_t firstTry = player.frame();
    player.Press(DIK_RETURN).Wait(10); // yes: the save fails
    const uint64_t refused = player.frame() - 1; // the last frame before the next press
    player.Press(DIK_RETURN).Press(DIK_RETURN).Wait(70); // the question again, yes: saved
    script.frame_limit = player.frame();

    // The folder goes just before the first try and comes back once the box has been shown; what
    // the old file held in between is kept to compare.
    std::string oldWhileAway;
    bool folderBack = false;
    script.on_frame(firstTry - 1, [](const scenario::FrameView&) {
        fs::rename("Save", "Save.away");
        std::ofstream("Save") << "a file, not a folder";
    });
    script.every_frame([&](const scenario::FrameView&) {
        if (folderBack || plat::os::shown_boxes().empty())
            return;
        oldWhileAway = ReadAll("Save.away/Char00.sav");
        fs::remove("Save");
        fs::rename("Save.away", "Save");
        folderBack = true;
    });
    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.watch("state", [] { return int64_t(PlayerState[0]); });
    script.watch("refused", [] { return int64_t(SeBank::PlayCount(kSeRefused)); });
    script.watch("confirmed", [] { return int64_t(SeBank::PlayCount(kSeConfirm)); });

    scenario::Scenario game(script);
    const scenario::Result& result = game.run();
    const auto& scenes = result.watch("scene");
    const auto& state = result.watch("state");
    const auto& refusedSounds = result.watch("refused");
    const auto& confirmSounds = result.watch("confirmed");

    // The failed try: one box with the file and the reason, the refusal sound and not the
    // confirmation, and the slot choice again.
    ASSERT_TRUE(folderBack);
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].buttons, plat::os::BoxButtons::Ok);
    EXPECT_NE(result.boxes[0].text.find("Char00.sav"), std::string::npos);
    EXPECT_NE(result.boxes[0].text.find("Saveフォルダの場所にファイルがあります"), std::string::npos);
    EXPECT_EQ(scenes[refused - 1], kSceneNewChar);
    EXPECT_EQ(state[refused - 1], kNewCharSlot);
    EXPECT_EQ(refusedSounds[refused - 1], refusedSounds[firstTry - 2] + 1);
    EXPECT_EQ(confirmSounds[refused - 1], confirmSounds[firstTry - 2]);
    EXPECT_TRUE(result.log_contains("Saveフォルダの場所にファイルがあります"));
    EXPECT_EQ(NameIn(oldFile), "Old");
    EXPECT_EQ(oldWhileAway, oldFile);

    // The second try saved and the scene went back to the title.
    EXPECT_EQ(confirmSounds.back(), confirmSounds[refused - 1] + 1);
    EXPECT_GT(scenario::FirstSeen(state, refused, kNewCharSaved), 0u);
    EXPECT_EQ(scenes.back(), kSceneTitle);
    EXPECT_EQ(NameIn(game.read_file("SAVE\\Char00.sav")), "テスト");
}

} // namespace
