#pragma once
// Test helpers for the field: every field global, the object pool and the party back to their
// start-up state around each test, and a player placed in a slot. It sees the whole field, so
// the tests of any part may check what the parts above do to theirs (a field change clearing
// the popups, say).
#include <gtest/gtest.h>

#include "game/field/actors/acolyte_machine.h"
#include "game/field/actors/ally_target.h"
#include "game/field/actors/party.h"
#include "game/field/actors/spawn_queue.h"
#include "game/field/interface/conversation.h"
#include "game/field/interface/hud.h"
#include "game/field/interface/particles.h"
#include "game/field/interface/shop.h"
#include "game/field/records/exp_table.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/records/ring_menu_state.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/map_parts.h"
#include "game/framework/option_switches.h"
#include "game/framework/scene_globals.h"
#include "game/framework/se_bank.h"
#include "platform/rand/rand.h"

namespace fieldtest {

inline void ResetField()
{
    ResetFieldState();
    ResetExpTable();
    DamageDealt = {};
    SpawnQueue = {};
    MapParts = {};
    ClearParticles();
    ClearPopups();
    ClearObjectPool();
    PartyObjects.fill(nullptr);
    EnemyObjects.fill(nullptr);
    ShotObjects.fill(nullptr);
    ResetAllySelection();
    AllyTarget.fill(nullptr);
    PickupObjects.fill(nullptr);
    PartySaveIndex.fill(-1);
    PartyJob.fill(-1);
    PartyStatus = {};
    ResetConversation();
    ResetShops();
    ShopKind = 0;
    RingCursors = {};
    CurrentScene = kSceneField;
    SceneFrameCounter = 0;
    plat::rand::srand(1);
}

// A player of the job in a party slot, standing at (x, depth) with full health.
inline GameObject* PlacePlayer(int32_t slot, int32_t x, int32_t depth, int32_t job = 0)
{
    GameObject* player = CreateObject(job, 0, 10, x, 0, depth, 0, 0, 0, slot, slot);
    player->stats = NewCharacterStats;
    player->exitTarget = -1;
    PartyObjects[static_cast<size_t>(slot)] = player;
    PartyJob[static_cast<size_t>(slot)] = job;
    return player;
}

// The field the movement rules work on: stage, quest and field as if loaded, width in tiles.
inline void EnterField(int32_t stage, int32_t quest, int32_t field, int32_t widthTiles = 40, int32_t heightTiles = 30)
{
    CurrentStage = LastLoadedStage = stage;
    CurrentQuest = LastLoadedQuest = quest;
    CurrentField = LastLoadedField = field;
    MapWidthTiles = widthTiles;
    MapHeightTiles = heightTiles;
    LeftEndAsked = {};
}

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override { ResetField(); }
    void TearDown() override { ResetField(); }
};

// Stage 1's first field entered, the sounds counted from zero, and an options overlay of the
// test's own: the fights read its switches (invincible, hit boxes, ...).
class OptionsFieldTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        SeBank::Reset();
        PublishOptionOverlay(&options_, &overlayState_);
        EnterField(1, 0, 0);
    }
    void TearDown() override
    {
        PublishOptionOverlay(nullptr, nullptr);
        SeBank::Reset();
        FieldTest::TearDown();
    }

    OptinoData options_;
    uint32_t overlayState_ = 0;
};

} // namespace fieldtest
