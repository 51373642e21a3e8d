// How long the sample set's enemies stand up to the game's own damage: the rows of the shipped
// EnemyData.csv against a new character's plain swings, and the order in which the stages bring
// tougher ones.
#include "tests/support/field/field_test_support.h"
#include "tests/support/game_folder.h"

#include "game/field/combat/hit_resolution.h"
#include "game/field/records/enemy_data.h"
#include "game/field/records/item_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSordman = 0;

// The enemies each stage brings first (placed in its fields or drawn for its random spawn
// points), and the one its quest asks for; later stages meet earlier ones again.
struct StageEnemies {
    int32_t stage;
    std::vector<int32_t> ordinary;
    int32_t quest; // 0: none new
};
const std::vector<StageEnemies> kStages = {
    { 1, { 32, 33, 35, 37 }, 0 },
    { 3, { 38, 39, 43, 45, 47, 58 }, 61 },
    { 4, { 54, 55 }, 51 },
    { 5, { 46, 57 }, 56 },
    { 6, { 49 }, 0 },
    { 7, { 59, 60 }, 52 },
    { 8, { 62 }, 0 },
};

class EnemyToughness : public ::testing::Test {
protected:
    void SetUp() override
    {
        fieldtest::ResetField();
        std::ifstream in(scenario::SourceFolder() / "tools" / "sample-resources" / "data" / "EnemyData.csv");
        const std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        GetEnemyData().LoadText(text);
        ASSERT_GT(GetEnemyData().Size(), 30u);
        BuildItemDatabase();
    }
    void TearDown() override
    {
        GetEnemyData().Clear();
        fieldtest::ResetField();
    }

    static const StatBlock& Stats(int32_t type)
    {
        const StatBlock* stats = GetEnemyData().Find(type);
        EXPECT_NE(stats, nullptr) << "type " << type;
        static const StatBlock none;
        return stats != nullptr ? *stats : none;
    }

    // Plain swings (one share of the blow each, as a first weak attack lands) until the enemy
    // falls, over many seeded fights: the mean number of swings.
    static double MeanHitsToKill(GameObject& player, int32_t type)
    {
        GameObject* enemy = CreateObject(type, 0, 10, 230, 0, 300, 0, 0, 1, 0, -1);
        enemy->stats = Stats(type);
        constexpr int kFights = 200;
        int swings = 0;
        plat::rand::srand(2024);
        for (int fight = 0; fight < kFights; ++fight) {
            for (int32_t hp = enemy->stats.maxHp; hp > 0; ++swings)
                hp -= std::max(1, int32_t(std::trunc(ComputeDamage(&player, enemy, nullptr, 0, 0))));
        }
        KillObject(enemy);
        return double(swings) / kFights;
    }
};

TEST_F(EnemyToughness, ANewSordmanFellsEachStageOneEnemyInFourToEightSwings)
{
    // Every stat at 1 and the starting sword: the character as the new-character scene makes it
    // before any point is spent.
    GameObject* player = fieldtest::PlacePlayer(0, 200, 300, kSordman);
    PartyStatus[0].weapon = GetStartingEquipment(kSordman, 0);
    PartyStatus[0].RefreshEquipment();
    ASSERT_NE(PartyStatus[0].weaponRecord, nullptr);
    for (int32_t type : kStages.front().ordinary) {
        const double hits = MeanHitsToKill(*player, type);
        EXPECT_GE(hits, 4.0) << "type " << type;
        EXPECT_LE(hits, 8.0) << "type " << type;
    }
}

TEST_F(EnemyToughness, LaterStagesBringTougherEnemiesAndQuestTargetsOutlastTheirStage)
{
    int32_t hpBefore = 0, vitBefore = 0;
    for (const StageEnemies& s : kStages) {
        SCOPED_TRACE(::testing::Message() << "stage " << s.stage);
        int32_t hpMost = 0, vitMost = 0;
        for (int32_t type : s.ordinary) {
            const StatBlock& stats = Stats(type);
            EXPECT_GT(stats.maxHp, hpBefore) << "type " << type;
            EXPECT_GE(stats.vit, vitBefore) << "type " << type;
            hpMost = std::max(hpMost, stats.maxHp);
            vitMost = std::max(vitMost, stats.vit);
        }
        if (s.quest != 0) {
            EXPECT_GE(Stats(s.quest).maxHp, 2 * hpMost) << "quest target " << s.quest;
            EXPECT_GE(Stats(s.quest).vit, vitMost) << "quest target " << s.quest;
        }
        hpBefore = hpMost;
        vitBefore = vitMost;
    }
}

} // namespace
