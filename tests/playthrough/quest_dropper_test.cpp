// A collect quest is finished near the start of its stage: an enemy that drops the quest's item
// stands in each of the stage's first fields of the sample set, placed there outright (a random
// code only sometimes draws it). Which enemy drops what is asked of the game's own drop rolls, so
// a change to either side is caught.
#include "tests/playthrough/playthrough_driver.h"
#include "tests/support/field/field_test_support.h"
#include "tests/support/game_folder.h"

#include "game/field/combat/drop_roll.h"
#include "game/field/combat/pickups.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/field/stage/field_tables.h"
#include "game/field/stage/map_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The part file of a field as the sample set holds it; empty when there is none.
MapPartImage PartsOf(int32_t stage, int32_t field)
{
    std::string name = MapPartFileName(stage, 0, field);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::ifstream in(scenario::SampleFolder() / name, std::ios::binary);
    const std::vector<uint8_t> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    MapPartImage image;
    EXPECT_TRUE(ParseMapParts(bytes, image)) << name;
    return image;
}

class QuestDropper : public fieldtest::FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        ResetPartySpriteSets();
    }
    void TearDown() override
    {
        ResetPartySpriteSets();
        FieldTest::TearDown();
    }

    // Whether killing an enemy of the type on the stage can leave the item: a new player's
    // kills, tried often enough for any roll the tables hold to come up.
    bool Drops(int32_t stage, int32_t type, int32_t item)
    {
        fieldtest::EnterField(stage, 0, 0);
        GameObject* killer = fieldtest::PlacePlayer(0, 200, 320);
        killer->spriteSet = &PartySpriteSets[0];
        bool dropped = false;
        for (int kill = 0; kill < 200 && !dropped; ++kill) {
            GameObject* enemy = CreateObject(type, 0, 10, 260, 0, 320, 0, 0, 1, 0, -1);
            if (enemy == nullptr)
                return false;
            RollEnemyDrops(enemy, killer);
            for (const GameObject* p : PickupObjects)
                dropped = dropped || (p != nullptr && p->type == item);
            ClearPickups();
            KillObject(enemy);
        }
        KillObject(killer);
        PartyObjects.fill(nullptr);
        return dropped;
    }
};

TEST_F(QuestDropper, EveryCollectQuestsItemDropsFromAnEnemyPlacedInEachOfItsStagesFirstFields)
{
    int quests = 0;
    for (int32_t stage = 1; stage < kStageCount; ++stage) {
        const QuestRow& quest = QuestTable[size_t(stage)];
        if (quest.kind != kQuestCollect)
            continue;
        quests += 1;
        for (int32_t field = 0; field < playthrough::kQuestFirstFields; ++field) {
            const MapPartImage parts = PartsOf(stage, field);
            std::set<int32_t> placed;
            for (int32_t i = 0; i < UsedMapPartCount(parts); ++i)
                placed.insert(parts.parts[size_t(i)].type);
            const bool met = std::any_of(placed.begin(), placed.end(), [&](int32_t type) {
                const bool random = type >= kFirstRandomEnemyCode && type <= kLastRandomEnemyCode;
                return type >= kFirstSpawnType && type <= kLastSpawnType && !random && Drops(stage, type, quest.target);
            });
            EXPECT_TRUE(met) << "stage " << stage << " field " << field << ": nothing placed there drops item "
                             << quest.target;
        }
    }
    // Stages 1 and 2 collect.
    EXPECT_EQ(quests, 2);
}

} // namespace
