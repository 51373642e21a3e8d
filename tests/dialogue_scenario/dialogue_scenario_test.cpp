// A sordman with 1000 money in the town, the request explained: he talks to the weapon-shop
// keeper, buys a long sword, leaves the shop, equips the sword from the ring menu, looks at his
// status page, then talks to the save keeper and saves. The conversation with its choice cursor,
// the shop confirming a purchase, the top ring and the status page are compared with golden
// images.
//
// The field has no enemy spawning and no pad-driven walking or talking yet: the NPCs of the part
// file are placed by the harness when spawning did not bring them, and the talks start through
// TalkToNearbyNpc from the harness.
#include "tests/support/golden.h"
#include "tests/support/scenario.h"
#include "tests/support/test_output.h"

#include "game/field/actors/party.h"
#include "game/field/interface/conversation.h"
#include "game/field/interface/ring_menu.h"
#include "game/field/interface/shop.h"
#include "game/field/records/character_file.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/story_flags.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/map_parts.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "game/framework/sound_manager.h"

#include "engine/app/engine_api.h"
#include "platform/input/dik_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace plat::input::dik;

constexpr uint64_t kEnter = 5;
constexpr int32_t kWeaponShopKeeper = 29;
constexpr int32_t kSaveKeeper = 28;
constexpr int32_t kDepth = 360; // where set-up puts slot 0
constexpr int32_t kShopKeeperX = 170; // right in front of the player at x 120
constexpr int32_t kSaveKeeperX = 600;

GameObject* Player() { return PartyObjects[0]; }

GameObject* FindNpc(int32_t type)
{
    for (GameObject* npc : EnemyObjects) {
        if (npc != nullptr && npc->type == type)
            return npc;
    }
    return nullptr;
}

void PlaceNpc(int32_t type, int32_t x)
{
    if (FindNpc(type) != nullptr)
        return;
    for (GameObject*& slot : EnemyObjects) {
        if (slot == nullptr) {
            slot = CreateObject(type, 0, 0, x, 0, kDepth, 0, 0, 0, 0, -1);
            return;
        }
    }
}

void Talk()
{
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(TalkToNearbyNpc(Player(), 1));
}

// Whether the effect plays now.
int64_t EffectPlaying(uint32_t number)
{
    SoundManager* sounds = SoundManager::Current();
    const int32_t entry = SeBank::Entry(number);
    if (sounds == nullptr || entry < 0 || size_t(entry) >= sounds->effectList.size())
        return 0;
    const SOUNDDATA& data = *sounds->effectList[size_t(entry)];
    return ZoroSound_IsPlay(data.sound) || ZoroMedia_IsPlay(data.media) ? 1 : 0;
}

// Down long enough for the pad to take it.
void Hold(scenario::Script& script, uint64_t frame, uint32_t key) { script.hold(frame, frame + 2, key); }

TEST(DialogueScenario, TheSordmanBuysEquipsAndSaves)
{
    scenario::Script script;
    script.frame_limit = 230;
    scenario::PartyMember sordman;
    sordman.job = 0;
    script.enter_field(kEnter, scenario::FieldParty { 0, kQuestExplained, { sordman } });
    script.on_frame(kEnter + 1, [](const scenario::FrameView&) {
        PartyStatus[0].money = 1000;
        PlaceNpc(kWeaponShopKeeper, kShopKeeperX);
        PlaceNpc(kSaveKeeper, kSaveKeeperX);
    });

    // The weapon-shop keeper: his first script, then the shop.
    script.on_frame(10, [](const scenario::FrameView&) { Talk(); });
    script.tap(15, DIK_RETURN);
    // Buy, one step right to the long sword, ask, confirm.
    script.tap(25, DIK_RETURN);
    Hold(script, 30, DIK_RIGHT);
    script.tap(40, DIK_RETURN);
    script.capture(42);
    script.tap(45, DIK_RETURN);
    // Back to the menu, and out.
    Hold(script, 50, DIK_X);
    Hold(script, 58, DIK_X);

    // The ring: top ring, then EQUIP (two entries on), weapons, the second one.
    Hold(script, 66, DIK_F);
    script.capture(85);
    Hold(script, 90, DIK_LEFT);
    Hold(script, 96, DIK_LEFT);
    script.tap(104, DIK_RETURN);
    script.tap(110, DIK_RETURN);
    Hold(script, 116, DIK_LEFT);
    script.tap(124, DIK_RETURN);
    Hold(script, 130, DIK_F);
    // The status page: the top cursor stayed on EQUIP; one back is STATUS.
    Hold(script, 138, DIK_F);
    Hold(script, 146, DIK_RIGHT);
    script.tap(154, DIK_RETURN);
    script.capture(160);
    Hold(script, 165, DIK_F);

    // The save keeper: first talk, then the save menu; down and up again, and save.
    script.on_frame(175, [](const scenario::FrameView&) {
        Player()->x = kSaveKeeperX - 40;
        Talk();
    });
    script.tap(180, DIK_RETURN);
    script.capture(190);
    Hold(script, 195, DIK_DOWN);
    Hold(script, 203, DIK_UP);
    script.tap(212, DIK_RETURN);
    script.tap(220, DIK_RETURN);

    script.watch("scene", [] { return int64_t(CurrentScene); });
    script.watch("sub-state", [] { return int64_t(FieldSubState); });
    script.watch("talking", [] { return int64_t(ConvActive); });
    script.watch("script", [] { return int64_t(ConvScript); });
    script.watch("page", [] { return int64_t(ConvPageIndex); });
    script.watch("choice", [] { return int64_t(ConvChoice); });
    script.watch("shop", [] { return int64_t(ShopKind); });
    script.watch("shop mode", [] { return int64_t(ShopState[0].mode); });
    script.watch("confirming", [] { return int64_t(ShopState[0].confirming); });
    script.watch("money", [] { return int64_t(PartyStatus[0].money); });
    script.watch("owns sword", [] { return int64_t(PartyStatus[0].CountItem(0, 1)); });
    script.watch("weapon", [] { return int64_t(PartyStatus[0].weapon); });
    script.watch("ring", [] { return Player() != nullptr ? int64_t(Player()->ringMenu.category) : -1; });
    script.watch("flags", [] { return int64_t(PartyStoryFlags); });
    script.watch("cursor sound", [] { return EffectPlaying(43); });

    scenario::Scenario game(script);
    // The town's part file of this scenario: the two keepers beside the player.
    {
        MapPartImage town;
        town.width = 1280;
        town.height = 960;
        town.count = 2;
        town.parts[0] = { kWeaponShopKeeper, float(kShopKeeperX), 0, float(kDepth) };
        town.parts[1] = { kSaveKeeper, float(kSaveKeeperX), 0, float(kDepth) };
        const auto bytes = SerializeMapParts(town);
        std::ofstream(game.path_of("resource\\MAPDATA\\stage00\\field00_00P.pat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const scenario::Result& result = game.run();
    auto at = [&](const char* name, uint64_t frame) { return result.watch(name).at(frame - 1); };

    ASSERT_EQ(result.watch("scene").size(), 230u);
    EXPECT_EQ(at("scene", kEnter + 1), int64_t(kSceneField));
    EXPECT_EQ(at("sub-state", kEnter + 1), int64_t(kFieldPlay));

    // Script 10 on the first talk; its end sets flag 1 and, a frame later, opens the weapons.
    EXPECT_EQ(at("script", 11), 10);
    EXPECT_EQ(at("talking", 14), 1);
    EXPECT_EQ(at("script", 16), 11);
    EXPECT_EQ(at("flags", 16) & StoryFlagWeaponShop, int64_t(StoryFlagWeaponShop));
    EXPECT_EQ(at("sub-state", 17), int64_t(kFieldShop));
    EXPECT_EQ(at("shop", 17), int64_t(kShopWeapons));

    // The purchase.
    EXPECT_EQ(at("shop mode", 26), int64_t(kShopBuy));
    EXPECT_EQ(at("confirming", 41), 1);
    EXPECT_EQ(at("money", 44), 1000);
    EXPECT_EQ(at("money", 46), 500);
    EXPECT_EQ(at("owns sword", 46), 1);
    EXPECT_EQ(at("shop mode", 56), int64_t(kShopMenu));
    EXPECT_EQ(at("sub-state", 64), int64_t(kFieldPlay));

    // The ring menu equips it.
    EXPECT_EQ(at("ring", 70), int64_t(kRingTop));
    EXPECT_EQ(at("ring", 106), int64_t(kRingEquipment));
    EXPECT_EQ(at("ring", 112), int64_t(kRingWeapons));
    EXPECT_EQ(at("weapon", 122), 0);
    EXPECT_EQ(at("weapon", 126), 1);
    EXPECT_EQ(at("ring", 135), int64_t(kRingClosed));
    EXPECT_EQ(at("ring", 156), int64_t(kRingStatus));
    EXPECT_EQ(at("ring", 172), int64_t(kRingClosed));

    // The save keeper: script 5, then the save menu with flag 2.
    EXPECT_EQ(at("script", 176), 5);
    EXPECT_EQ(at("script", 182), 3);
    EXPECT_EQ(at("flags", 182) & StoryFlagSaveQuit, int64_t(StoryFlagSaveQuit));
    EXPECT_EQ(at("choice", 200), 1);
    EXPECT_EQ(at("choice", 208), 0);
    const auto& sound = result.watch("cursor sound");
    EXPECT_NE(std::find(sound.begin() + 194, sound.begin() + 200, 1), sound.begin() + 200)
        << "the choice cursor's move sounds";
    EXPECT_EQ(at("script", 214), 6) << "saved";
    EXPECT_EQ(at("talking", 225), 0);
    EXPECT_EQ(at("sub-state", 225), int64_t(kFieldPlay));

    ASSERT_TRUE(result.wrote("Save/Char00.sav") || result.wrote("SAVE/Char00.sav"));
    const std::string saved = game.read_file("SAVE\\Char00.sav");
    GameObject object;
    CharStatus status;
    const CharacterFileResult read
        = DecodeCharacterFile(std::span(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()), object, status);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(status.money, 500);
    EXPECT_EQ(status.weapon, 1);

    struct Picture {
        uint64_t frame;
        const char* name;
    };
    for (const Picture picture : { Picture { 42, "shop-buy-confirming" }, Picture { 85, "ring-top" },
             Picture { 160, "ring-status-page" }, Picture { 190, "conversation-choice" } }) {
        const scenario::Image* image = result.frame(picture.frame);
        ASSERT_NE(image, nullptr) << picture.name;
        EXPECT_TRUE(scenario::MatchesGolden(*image, picture.name));
        scenario::SaveScreenshot(*image, picture.name);
    }
}

// The four shop keepers, met one after another for the first time: each first talk shows its
// keeper's own face (the portrait fills the window's upper left, 200 x 280), and the shop it
// opens is left again.
TEST(DialogueScenario, EachShopKeeperSpeaksWithTheirOwnFace)
{
    struct Keeper {
        int32_t type;
        int32_t x;
        int32_t script; // the first talk
        const char* picture;
    };
    constexpr std::array<Keeper, 4> kKeepers = { {
        { kWeaponShopKeeper, 170, 10, "conversation-weapon-smith" },
        { 31, 420, 12, "conversation-armourer" },
        { 30, 670, 14, "conversation-jeweller" },
        { 27, 920, 16, "conversation-item-seller" },
    } };
    constexpr uint64_t kFirstTalk = 10, kEach = 30;
    scenario::Script script;
    script.frame_limit = kFirstTalk + kEach * kKeepers.size();
    script.enter_field(kEnter, scenario::FieldParty { 0, kQuestExplained, { scenario::PartyMember {} } });
    script.on_frame(kEnter + 1, [&](const scenario::FrameView&) {
        for (const Keeper& k : kKeepers)
            PlaceNpc(k.type, k.x);
    });
    for (size_t i = 0; i < kKeepers.size(); ++i) {
        const uint64_t at = kFirstTalk + kEach * i;
        const int32_t x = kKeepers[i].x;
        script.on_frame(at, [x](const scenario::FrameView&) {
            ASSERT_NE(Player(), nullptr);
            Player()->x = x - 50;
            Player()->depth = kDepth;
            Player()->facing = 0;
            Talk();
        });
        script.capture(at + 3);
        script.tap(at + 6, DIK_RETURN);
        Hold(script, at + 14, DIK_X); // out of the shop it opened
    }
    script.watch("script", [] { return int64_t(ConvScript); });
    script.watch("sub-state", [] { return int64_t(FieldSubState); });

    scenario::Scenario game(script);
    {
        MapPartImage town;
        town.width = 1280;
        town.height = 960;
        town.count = int32_t(kKeepers.size());
        for (size_t i = 0; i < kKeepers.size(); ++i)
            town.parts[i] = { kKeepers[i].type, float(kKeepers[i].x), 0, float(kDepth) };
        const auto bytes = SerializeMapParts(town);
        std::ofstream(game.path_of("resource\\MAPDATA\\stage00\\field00_00P.pat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const scenario::Result& result = game.run();

    std::vector<std::vector<uint32_t>> faces;
    for (size_t i = 0; i < kKeepers.size(); ++i) {
        const uint64_t at = kFirstTalk + kEach * i;
        EXPECT_EQ(result.watch("script").at(at + 2), kKeepers[i].script) << kKeepers[i].picture;
        EXPECT_EQ(result.watch("sub-state").at(at + kEach - 2), int64_t(kFieldPlay)) << kKeepers[i].picture;
        const scenario::Image* image = result.frame(at + 3);
        ASSERT_NE(image, nullptr) << kKeepers[i].picture;
        scenario::SaveScreenshot(*image, kKeepers[i].picture);
        std::vector<uint32_t> face;
        for (uint32_t y = 0; y < 280; ++y)
            for (uint32_t x = 0; x < 200; ++x)
                face.push_back(image->pixels.at(size_t(y) * image->width + x));
        for (size_t k = 0; k < faces.size(); ++k)
            EXPECT_NE(faces[k], face) << kKeepers[i].picture << " shows the face of " << kKeepers[k].picture;
        faces.push_back(std::move(face));
    }
    // The jeweller's face is the one drawn for her alone; the others are compared above.
    const scenario::Image* jeweller = result.frame(kFirstTalk + kEach * 2 + 3);
    ASSERT_NE(jeweller, nullptr);
    EXPECT_TRUE(scenario::MatchesGolden(*jeweller, "conversation-jeweller"));
}

} // namespace
