// Saves made by hand with ids and numbers play never writes, each loaded as the title loads the
// saves and its character played in the field: spawned into the party, the HUD drawn, every page
// of the ring opened and drawn at every entry, each skill chosen and each weapon equipped from the
// ring. The checked build stops on any signed overflow or stray read on the way; the log names
// the save and the field of every value that had to be brought back.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "game/field/actors/party.h"
#include "game/field/combat/hit_resolution.h"
#include "game/field/interface/field_sprites.h"
#include "game/field/interface/hud.h"
#include "game/field/interface/ring_menu.h"
#include "game/field/records/character_file.h"
#include "game/field/records/character_save.h"
#include "game/field/records/item_record.h"
#include "game/field/records/party_state.h"
#include "game/field/records/skill_names.h"
#include "platform/input/dik_codes.h"
#include "platform/os/le_bytes.h"
#include "tests/support/field/conversation_test_support.h"

namespace {

constexpr int32_t kCraftedValues[] = { INT32_MAX - 15, INT32_MAX, INT32_MIN, -1 };
// Fields whose every value is kept: it indexes nothing and makes no sum wrap wherever it is read.
const std::vector<int32_t> kAll(std::begin(kCraftedValues), std::end(kCraftedValues));

struct CraftedField {
    const char* name; // as the red line names it
    size_t offset; // in the save file
    std::vector<int32_t> kept = {}; // crafted values loaded as they are stored
    bool unsignedId = false; // item ids are read unsigned
    const char* negative = nullptr; // the red line of a negative value when it is not "name value"
};

const CraftedField kFields[] = {
    { "job", 64 },
    { "look", 92 },
    { "pad", 224 },
    { "owner", 616, { -1 } },
    { "cmdIndex", 228 },
    { "ringMenu.angle", 100, kAll },
    { "ringMenu.reserved", 104, kAll },
    { "ringMenu.openTime", 108, kAll },
    { "ringMenu.reserved2", 112, kAll },
    { "ringMenu.entryCount", 116 },
    { "ringMenu.cursor", 120 },
    { "ringMenu.category", 124 },
    { "ringMenu.selectedSkillNumber", 128, { -1 } },
    { "level", 556 },
    { "statusPoints", 560, { INT32_MIN, -1 } },
    { "changeTimer", 588 },
    { "changeTimerStart", 592 },
    { "consumables[0].id", 636, {}, true },
    { "item count", 640 },
    { "weapons[0].id", 700, {}, true },
    { "item count", 704 },
    { "armour[0].id", 764, {}, true },
    { "accessories[0].id", 828, {}, true },
    { "weapon", 892, { -1 } },
    { "armour", 900, { -1 } },
    { "accessory", 908, { -1 } },
    { "skills[0].id", 952 },
    // An emptied first slot: the skills behind it move up.
    { "skills[0].level", 956, { INT32_MAX - 15, INT32_MAX }, false, "skills[1] -> skills[0]" },
    { "skills[1].id", 960 },
    { "skills[2].level", 972, kAll },
    { "skills[5].id", 992 }, // an empty slot, whose id the spawn may still take
    { "selectedSkill", 1112, { -1 } },
};

// A sordman as play saves him: his three skills, the first selected, his starting kit with a
// second sword, and two kinds of potion.
std::vector<uint8_t> PlayedSave()
{
    GameObject o;
    std::strcpy(o.name.data(), "Crafted");
    o.active = 1;
    o.type = 0;
    o.look = 1;
    o.stats = NewCharacterStats;
    o.stats.quest[0] = o.stats.quest[1] = 1;
    o.attackFlag = 1;
    CharStatus s;
    s.InitSkillList(0);
    s.selectedSkill = s.skills[0].id;
    for (int32_t kind : { ItemKindWeapon, ItemKindArmour, ItemKindAccessory })
        s.AddItem(kind, static_cast<uint32_t>(GetStartingEquipment(0, kind)));
    s.AddItem(ItemKindWeapon, 1);
    s.AddItem(ItemKindConsumable, 82);
    s.AddItem(ItemKindConsumable, 84);
    s.weapon = GetStartingEquipment(0, ItemKindWeapon);
    s.armour = GetStartingEquipment(0, ItemKindArmour);
    s.accessory = GetStartingEquipment(0, ItemKindAccessory);
    return EncodeCharacterFile(o, &s);
}

std::string LineFor(const CraftedField& field, int32_t value)
{
    if (value < 0 && field.negative != nullptr)
        return field.negative;
    const std::string number = field.unsignedId ? std::to_string(static_cast<uint32_t>(value)) : std::to_string(value);
    return std::string(field.name) + " " + number + " -> ";
}

class CraftedSavePlay : public fieldtest::InputFieldTest {
protected:
    void SetUp() override
    {
        InputFieldTest::SetUp();
        std::filesystem::create_directory("Save");
        plat::paths::forget_cache();
        BuildSkillNames();
    }
    void TearDown() override
    {
        ClearSkillNames();
        SaveCharacters.fill(GameObject {});
        SaveCharStatus.fill(CharStatus {});
        ResetPartyState();
        ResetFieldSprites();
        ResetPartySpriteSets();
        InputFieldTest::TearDown();
    }

    static void DrawFieldFrame()
    {
        BeginFrame();
        DrawHud();
        DrawRingMenus();
        EndFrame();
    }

    // What the field's set-up does with a party member who joined from a save.
    static GameObject* SpawnFromSave()
    {
        GameObject& saved = SaveCharacters[0];
        PartySaveIndex[0] = 0;
        PartyLook[0] = saved.look;
        saved.stats.hp = saved.GetMaxHp();
        saved.stats.sp = saved.GetMaxSp();
        SpawnPlayer(saved.type, 120, 0, 360, 0, 0, 1, 0);
        GameObject* player = PartyObjects[0];
        if (player != nullptr) {
            PartyJob[0] = player->type;
            InitRingMenu(&player->ringMenu, player->type, player);
        }
        return player;
    }

    // Every page of the ring, drawn with each of its entries highlighted.
    static void DrawEveryRingPage(GameObject& player)
    {
        RingMenuState& ring = player.ringMenu;
        for (int32_t category = kRingTop; category < kRingCategoryCount; ++category) {
            OpenRingCategory(&ring, category, player.type, &player);
            const int32_t entries = ring.entryCount;
            for (int32_t entry = 0; entry < std::max(entries, 1); ++entry) {
                RingCursors[0] = { entry, entry, entry, entry };
                ring.cursor = entry;
                ring.openTime = 10;
                DrawFieldFrame();
            }
        }
        ring.category = kRingClosed;
        RingCursors[0] = {};
    }

    // Each skill chosen and each weapon equipped through the ring, as the player does it.
    void ChooseEverythingFromTheRing(GameObject& player)
    {
        CharStatus& status = PartyStatus[0];
        RingMenuState& ring = player.ringMenu;
        for (int32_t skill = 0; skill < status.CountSkills(); ++skill) {
            OpenRingCategory(&ring, kRingSkills, player.type, &player);
            RingCursors[0][kSkillCursor] = skill;
            Press(DIK_Z, [&] { UpdateRingMenu(&ring, &player); });
            EXPECT_EQ(status.selectedSkill, status.skills[static_cast<size_t>(skill)].id);
            DrawFieldFrame();
        }
        for (int32_t slot = 0; slot < status.CountUsedSlots(ItemKindWeapon); ++slot) {
            OpenRingCategory(&ring, kRingWeapons, player.type, &player);
            ring.cursor = slot;
            Press(DIK_Z, [&] { UpdateRingMenu(&ring, &player); });
            EXPECT_EQ(static_cast<uint32_t>(status.weapon), status.items[1][static_cast<size_t>(slot)].id);
            DrawFieldFrame();
        }
    }

    // Each stat raised from the status page, then a level gained, which spends and adds points.
    void RaiseEveryStatAndGainALevel(GameObject& player)
    {
        RingMenuState& ring = player.ringMenu;
        for (int32_t row = 0; row < 6; ++row) {
            OpenRingCategory(&ring, kRingStatus, player.type, &player);
            RingCursors[0][kStatusCursor] = row;
            Press(DIK_Z, [&] { UpdateRingMenu(&ring, &player); });
            DrawFieldFrame();
        }
        ring.category = kRingClosed;
        LevelUp(&player.stats, 0, player.type, &player);
        DrawFieldFrame();
    }
};

TEST_F(CraftedSavePlay, EveryFieldIsBroughtToWhatPlayWritesAndTheFieldPlaysOnIt)
{
    const std::vector<uint8_t> played = PlayedSave();
    for (const CraftedField& field : kFields) {
        for (const int32_t value : kCraftedValues) {
            SCOPED_TRACE(
                std::string(field.name) + " at " + std::to_string(field.offset) + " = " + std::to_string(value));
            std::vector<uint8_t> bytes = played;
            plat::le::put_i32(bytes, field.offset, value);
            WriteFile("Save/Char00.sav", bytes);
            log_.Take();
            ASSERT_EQ(LoadSaveCharacters(), 1);
            ASSERT_TRUE(SaveSlotUsable(0));
            const std::string log = log_.Take();
            const bool kept = std::find(field.kept.begin(), field.kept.end(), value) != field.kept.end();
            if (kept) {
                EXPECT_EQ(log.find("範囲外の値を直しました"), std::string::npos) << log;
                EXPECT_EQ(EncodeCharacterFile(SaveCharacters[0], &SaveCharStatus[0]), bytes) << "loaded as stored";
            } else
                EXPECT_NE(log.find("[red]Save/Char00.sav: 範囲外の値を直しました: " + LineFor(field, value)),
                    std::string::npos)
                    << log;

            // What was loaded is what play can write: saved and loaded again, nothing changes.
            const std::vector<uint8_t> again = EncodeCharacterFile(SaveCharacters[0], &SaveCharStatus[0]);
            GameObject reloaded;
            CharStatus reloadedStatus;
            const CharacterFileResult second = DecodeCharacterFile(again, reloaded, reloadedStatus);
            ASSERT_TRUE(second.ok);
            EXPECT_TRUE(second.corrections.empty()) << second.corrections.front();

            GameObject* player = SpawnFromSave();
            ASSERT_NE(player, nullptr);
            const CharStatus& status = PartyStatus[0];
            EXPECT_TRUE(status.selectedSkill == -1 || IsKnownSkill(status.selectedSkill)) << status.selectedSkill;
            DrawFieldFrame();
            DrawEveryRingPage(*player);
            ChooseEverythingFromTheRing(*player);
            RaiseEveryStatAndGainALevel(*player);

            // What play saves of it then loads with nothing to bring back.
            GameObject resaved;
            CharStatus resavedStatus;
            const CharacterFileResult afterPlay
                = DecodeCharacterFile(EncodeCharacterFile(*player, &PartyStatus[0]), resaved, resavedStatus);
            ASSERT_TRUE(afterPlay.ok);
            EXPECT_TRUE(afterPlay.corrections.empty()) << afterPlay.corrections.front();

            KillObject(player);
            PartyObjects[0] = nullptr;
            PartyStatus[0] = CharStatus {};
            ResetPartySpriteSets();
        }
    }
}

// The three the attack on the game found, as the player meets them.
TEST_F(CraftedSavePlay, TheSkillAndWeaponThatReplaceACraftedOneArePlayable)
{
    std::vector<uint8_t> bytes = PlayedSave();
    plat::le::put_i32(bytes, 952, INT32_MAX - 15); // the first skill
    plat::le::put_i32(bytes, 700, INT32_MAX); // the first sword of the list
    WriteFile("Save/Char00.sav", bytes);
    ASSERT_EQ(LoadSaveCharacters(), 1);
    GameObject* player = SpawnFromSave();
    ASSERT_NE(player, nullptr);
    const CharStatus& status = PartyStatus[0];
    // The spawn selects the first skill of the list, now the sordman's second.
    EXPECT_EQ(status.CountSkills(), 2);
    EXPECT_EQ(status.selectedSkill, 1);
    EXPECT_EQ(player->ringMenu.selectedSkillNumber, 1);
    EXPECT_EQ(status.CountUsedSlots(ItemKindWeapon), 1);
    EXPECT_EQ(status.items[1][0].id, 1u);
    EXPECT_EQ(status.weapon, 0) << "the sword in hand is still a sword the game has";
}

} // namespace
