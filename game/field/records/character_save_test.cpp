/*
 * Runs saving and loading against a real folder. SetUp makes a fresh temporary directory the
 * current one, with a Save folder, and sends the log to an html file there. It also clears the
 * path cache, builds the item database and empties every global save slot; TearDown undoes each of
 * these. Characters are made with the same starting equipment, skills and stats as a new game. The
 * tests cover a round trip of both file forms, missing, damaged and oversized files, logged
 * repairs, a failed replace, a missing or blocked folder, a link at the temporary name, the slot
 * list skipping damaged files, and finding the folder whatever its case.
 */
#include "game/field/records/character_save.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "engine/core/log.h"
#include "game/field/records/character_file.h"
#include "game/field/records/item_database.h"
#include "game/field/records/item_record.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/party_state.h"
#include "platform/os/os.h"
#include "platform/paths/paths.h"

namespace fs = std::filesystem;

class CharacterSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tessaly-save-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so pattern names the directory it made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        previous = plat::os::current_dir();
        // CharacterFilePath resolves relative to the current directory, so every save in the test
        // lands in this folder.
        ASSERT_TRUE(plat::os::set_current_dir(folder.string()));
        fs::create_directory(folder / "Save"); // as shipped with the game
        LogSetFile((folder / "log").string().c_str(), "html");
        LogOpen("test");
        // Clears resolutions cached from an earlier test's folder.
        plat::paths::forget_cache();
        // Needed before AddItem and before loading, since repair keeps only ids the item database
        // knows.
        BuildItemDatabase();
        // The save slots are globals shared by all tests, so leftovers from a previous test would
        // change what loads.
        for (int i = 0; i < kSaveSlots; ++i) {
            SaveCharacters[i] = GameObject {};
            SaveCharStatus[i] = CharStatus {};
        }
    }
    void TearDown() override
    {
        LogClose();
        LogSetFile(nullptr, nullptr);
        plat::os::set_current_dir(previous);
        plat::paths::forget_cache();
        fs::remove_all(folder);
        for (int i = 0; i < kSaveSlots; ++i) {
            SaveCharacters[i] = GameObject {};
            SaveCharStatus[i] = CharStatus {};
        }
    }

    static void MakeNewCharacter(GameObject& o, CharStatus& s, int32_t job)
    {
        std::strcpy(o.name.data(), "ゆうしゃ");
        o.type = job;
        o.look = 1;
        o.stats = NewCharacterStats;
        o.stats.str = 12;
        o.stats.quest[0] = 1;
        o.stats.quest[1] = 2;
        o.stats.quest[4] = 5;
        s = CharStatus {};
        s.money = 300;
        s.InitSkillList(job);
        // Kinds 0 to 2 here are the same three whose starting ids are equipped below.
        for (int kind = 0; kind < 3; ++kind) {
            const int32_t id = GetStartingEquipment(job, kind);
            s.AddItem(kind, static_cast<uint32_t>(id));
        }
        s.AddItem(ItemKindConsumable, 82);
        s.weapon = GetStartingEquipment(job, ItemKindWeapon);
        s.armour = GetStartingEquipment(job, ItemKindArmour);
        s.accessory = GetStartingEquipment(job, ItemKindAccessory);
    }

    fs::path SaveFile(int slot) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "Char%02d.sav", slot);
        return folder / "Save" / name;
    }

    // Writes bytes directly, bypassing SaveCharacter, to plant files that play would never write.
    void WriteRaw(int slot, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(SaveFile(slot), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string LogText() const
    {
        // LogSetFile was given "log" and "html", which gives this file name.
        std::ifstream in(folder / "log.html", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path folder;
    std::string previous;
};

TEST_F(CharacterSave, NewCharacterSurvivesSaveAndLoad)
{
    MakeNewCharacter(SaveCharacters[3], SaveCharStatus[3], 4);
    SaveCharacter(&SaveCharacters[3], 3, nullptr);
    EXPECT_EQ(SaveCharacters[3].attackFlag, 1);
    ASSERT_TRUE(fs::exists(SaveFile(3)));
    // 1116 bytes is the form with a status record; the object alone gives 632 bytes, as the next
    // test shows.
    EXPECT_EQ(fs::file_size(SaveFile(3)), 1116u);
    // The temporary file used for the replace is gone once the save succeeds.
    EXPECT_FALSE(fs::exists(SaveFile(3).string() + ".tmp"));

    GameObject& loaded = SaveCharacters[7];
    ASSERT_EQ(LoadCharacter(&loaded, 3), 0u);
    const CharStatus& status = SaveCharStatus[7];
    EXPECT_STREQ(loaded.name.data(), "ゆうしゃ");
    EXPECT_EQ(loaded.type, 4);
    EXPECT_EQ(loaded.look, 1);
    EXPECT_EQ(loaded.stats.hp, 50);
    EXPECT_EQ(loaded.stats.str, 12);
    EXPECT_EQ(loaded.stats.statusPoints, 30);
    EXPECT_EQ(loaded.stats.quest[1], 2);
    EXPECT_EQ(loaded.stats.quest[4], 5);
    EXPECT_EQ(loaded.attackFlag, 1);
    EXPECT_EQ(status.money, 300);
    EXPECT_EQ(status.CountItem(ItemKindWeapon, 128), 1);
    EXPECT_EQ(status.CountItem(ItemKindConsumable, 82), 1);
    EXPECT_EQ(status.weapon, 128);
    EXPECT_EQ(status.armour, 0);
    EXPECT_EQ(status.accessory, 0);
    EXPECT_EQ(status.CountSkills(), 2);
    EXPECT_EQ(status.skills[1].id, 129);
    EXPECT_EQ(status.selectedSkill, 0);

    // the cached records come back with the first stat query
    EXPECT_EQ(status.weaponRecord, nullptr);
    EXPECT_EQ(loaded.GetAttack(true), FindItem(128, ItemKindWeapon)->atk);
    ASSERT_NE(status.weaponRecord, nullptr);
    EXPECT_EQ(status.weaponRecord->id, 128);
    // the saver keeps its own cache usable too
    EXPECT_NE(SaveCharStatus[3].weaponRecord, nullptr);
}

TEST_F(CharacterSave, ObjectWithoutStatusWritesTheOlderForm)
{
    GameObject lone;
    CharStatus unused;
    MakeNewCharacter(lone, unused, 2);
    SaveCharacter(&lone, 0, nullptr);
    EXPECT_EQ(fs::file_size(SaveFile(0)), 632u);

    SaveCharStatus[0].money = 999;
    ASSERT_EQ(LoadCharacter(&SaveCharacters[0], 0), 0u);
    EXPECT_EQ(SaveCharacters[0].type, 2);
    // A file without a status record resets the record to an empty one: money 0, no weapon, no
    // skills.
    EXPECT_EQ(SaveCharStatus[0].money, 0);
    EXPECT_EQ(SaveCharStatus[0].weapon, -1);
    EXPECT_EQ(SaveCharStatus[0].CountSkills(), 0);
}

TEST_F(CharacterSave, MissingOrDamagedFilesLeaveTheSlotAlone)
{
    SaveCharacters[1].x = 4321;
    SaveCharStatus[1].money = 77;
    EXPECT_EQ(LoadCharacter(&SaveCharacters[1], 1), kCharacterMissing);

    GameObject o;
    CharStatus s;
    MakeNewCharacter(o, s, 0);
    const std::vector<uint8_t> valid = EncodeCharacterFile(o, &s);
    std::vector<uint8_t> unterminated = valid;
    // Overwrites the first 21 bytes with 'x', so no terminator is left within them.
    std::fill(unterminated.begin(), unterminated.begin() + 21, uint8_t { 'x' });
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        std::vector<uint8_t>(valid.begin(), valid.begin() + 700),
        [&] {
            auto longer = valid;
            longer.resize(5000, 1);
            return longer;
        }(),
        unterminated,
    };
    for (const auto& bytes : damaged) {
        WriteRaw(1, bytes);
        EXPECT_EQ(LoadCharacter(&SaveCharacters[1], 1), kCharacterDamaged) << bytes.size();
        EXPECT_EQ(SaveCharacters[1].x, 4321);
        EXPECT_EQ(SaveCharStatus[1].money, 77);
    }
    const std::string log = LogText();
    size_t reports = 0;
    // Each damaged file should produce exactly one red line naming it, with the path as the
    // resolver wrote it.
    for (size_t at = log.find("<FONT color=\"RED\">Save/Char01.sav"); at != std::string::npos;
         at = log.find("<FONT color=\"RED\">Save/Char01.sav", at + 1))
        ++reports;
    EXPECT_EQ(reports, damaged.size());
}

TEST_F(CharacterSave, RepairedValuesAreLogged)
{
    MakeNewCharacter(SaveCharacters[4], SaveCharStatus[4], 3);
    SaveCharacters[4].look = 7;
    SaveCharacter(&SaveCharacters[4], 4, nullptr);
    ASSERT_EQ(LoadCharacter(&SaveCharacters[6], 4), 0u);
    EXPECT_EQ(SaveCharacters[6].look, 3);
    // The html log writes ">" as an entity, so the note appears escaped.
    EXPECT_NE(LogText().find("look 7 -&gt; 3"), std::string::npos); // ">" written as an entity
}

TEST_F(CharacterSave, AFailedWriteKeepsThePreviousFile)
{
    MakeNewCharacter(SaveCharacters[2], SaveCharStatus[2], 1);
    SaveCharacter(&SaveCharacters[2], 2, nullptr);
    const auto before = fs::file_size(SaveFile(2));

    // the temporary file cannot be made: the old save must stay as it was
    fs::create_directory(SaveFile(2).string() + ".tmp");
    SaveCharacters[2].stats.level = 30;
    const SaveResult failed = SaveCharacter(&SaveCharacters[2], 2, nullptr);
    EXPECT_FALSE(failed.written);
    EXPECT_EQ(failed.slot, 2);
    EXPECT_FALSE(failed.reason.empty());
    EXPECT_EQ(fs::file_size(SaveFile(2)), before);
    ASSERT_EQ(LoadCharacter(&SaveCharacters[5], 2), 0u);
    // The level still comes from the first save, not the 30 set afterwards.
    EXPECT_EQ(SaveCharacters[5].stats.level, 0);
    fs::remove(SaveFile(2).string() + ".tmp");

    // With the obstacle removed, the same object saves and the new level loads.
    EXPECT_TRUE(SaveCharacter(&SaveCharacters[2], 2, nullptr).written);
    ASSERT_EQ(LoadCharacter(&SaveCharacters[5], 2), 0u);
    EXPECT_EQ(SaveCharacters[5].stats.level, 30);
}

// Without a folder to write into, or with a plain file where it belongs, the save reports the
// reason in the player's words and logs it; reading the slot then finds no file, not damage.
TEST_F(CharacterSave, ASaveWithNoFolderToGoIntoSaysWhy)
{
    struct Case {
        const char* name;
        void (*make)(const fs::path& save);
        const char* reason;
    };
    const Case cases[] = {
        { "no folder", [](const fs::path&) {}, "Saveフォルダが見つかりません" },
        { "a file instead", [](const fs::path& save) { std::ofstream(save) << "x"; },
            "Saveフォルダの場所にファイルがあります" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the Save folder, then the case may put a plain file in its place; the cache is
        // cleared so the path is resolved again.
        fs::remove_all(folder / "Save");
        c.make(folder / "Save");
        plat::paths::forget_cache();
        MakeNewCharacter(SaveCharacters[0], SaveCharStatus[0], 0);
        const SaveResult saved = SaveCharacter(&SaveCharacters[0], 0, nullptr);
        EXPECT_FALSE(saved.written);
        EXPECT_EQ(saved.reason, c.reason);
        // A save that failed leaves no file, so the slot reads as missing, not damaged.
        EXPECT_EQ(LoadCharacter(&SaveCharacters[1], 0), kCharacterMissing);
        EXPECT_NE(LogText().find(c.reason), std::string::npos);
    }
    // A null object is refused before any path is built.
    EXPECT_FALSE(SaveCharacter(nullptr, 0, nullptr).written);
}

// A link planted at the temporary name must not carry the save into the file it points at.
TEST_F(CharacterSave, ALinkAtTheTemporaryNameIsNotFollowed)
{
    const fs::path victim = folder / "victim.txt";
    std::ofstream(victim) << "keep";
    // The temporary name is a link to a file outside the Save folder.
    fs::create_symlink(victim, SaveFile(0).string() + ".tmp");
    MakeNewCharacter(SaveCharacters[0], SaveCharStatus[0], 0);
    EXPECT_TRUE(SaveCharacter(&SaveCharacters[0], 0, nullptr).written);
    // The linked file still holds its 4 bytes, "keep", and the save is an ordinary file of full
    // size.
    EXPECT_EQ(fs::file_size(victim), 4u);
    EXPECT_FALSE(fs::is_symlink(SaveFile(0)));
    EXPECT_EQ(fs::file_size(SaveFile(0)), kCharacterFileBytes);
}

// A damaged file among the saves is logged by name and passed over: the slots after it still load
// into their own places, and only a missing file ends the list.
TEST_F(CharacterSave, ADamagedSlotIsSkippedAndTheOthersKeepTheirNumbers)
{
    // Each character's job equals its slot, so the type read back tells which file it came from.
    for (int slot : { 1, 3, 5 }) {
        MakeNewCharacter(SaveCharacters[slot], SaveCharStatus[slot], slot);
        SaveCharacter(&SaveCharacters[slot], slot, nullptr);
    }
    WriteRaw(0, { 1, 2, 3 });
    WriteRaw(2, std::vector<uint8_t>(5000, 0));
    SaveCharacters[0].x = 99;
    SaveCharStatus[0].money = 99;
    // Slot 4 is missing: slot 5 lies past the end of the list.
    EXPECT_EQ(LoadSaveCharacters(), 4);
    EXPECT_EQ(SaveCharCount, 4);
    EXPECT_EQ(UsableSaveCount(), 2);
    const bool usable[] = { false, true, false, true, false, false };
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(SaveSlotUsable(slot), usable[slot]) << slot;
    EXPECT_EQ(SaveCharacters[1].type, 1);
    EXPECT_EQ(SaveCharacters[3].type, 3);
    // Nothing of an earlier character stays in a damaged slot.
    EXPECT_EQ(SaveCharacters[0].x, 0);
    EXPECT_EQ(SaveCharStatus[0].money, 0);
    const std::string log = LogText();
    EXPECT_NE(log.find("Char00.sav は壊れているので飛ばしました"), std::string::npos);
    EXPECT_NE(log.find("Char02.sav は壊れているので飛ばしました"), std::string::npos);
    // A slot that loaded is never reported as damaged.
    EXPECT_EQ(log.find("Char01.sav は壊れて"), std::string::npos);
}

TEST_F(CharacterSave, SaveFolderIsFoundWhateverItsCase)
{
    // The path is built with "SAVE" but resolves to the "Save" folder that SetUp made.
    EXPECT_EQ(fs::path(CharacterFilePath(9)), fs::path("Save") / "Char09.sav");
}
