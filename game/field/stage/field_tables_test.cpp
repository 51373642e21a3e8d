/*
 * Checks the stage tables case by case: music codes (including second-tune fields and bounds),
 * intro conversations, which fields have waves, and random enemy types by stage, code and draw. It
 * also checks that RandomEnemyType takes exactly one generator value per call.
 */
#include "game/field/stage/field_tables.h"

#include <string>

#include "tests/support/field/field_test_support.h"

namespace {

using fieldtest::FieldTest;

struct MusicCase {
    int32_t stage, quest, field;
    const char* code; // null: none
};

TEST(FieldTables, MusicCodesFollowTheStageAndItsSecondTune)
{
    // The cases sit at the edges of each music row. They pair the last field with music and the
    // field after it, fields listed as second tune and their unlisted neighbours, and keys outside
    // the table.
    const MusicCase cases[] = {
        { 0, 0, 0, "00" },
        { 0, 0, 1, nullptr },
        { 1, 0, 0, "10" },
        { 1, 0, 8, "10" },
        { 1, 0, 9, nullptr },
        { 2, 0, 8, "20" },
        { 2, 0, 9, "21" },
        { 3, 1, 2, "31" },
        { 3, 1, 3, "30" },
        { 3, 2, 0, "31" },
        { 4, 0, 10, "41" },
        { 5, 0, 9, "51" },
        { 5, 0, 10, "50" },
        { 6, 2, 9, "60" },
        { 7, 1, 7, "71" },
        { 7, 1, 8, nullptr },
        { 8, 1, 9, "81" },
        { 8, 1, 10, "81" },
        { 8, 2, 0, nullptr },
        { 9, 0, 0, nullptr },
        { -1, 0, 0, nullptr },
        { 1, 0, -1, nullptr },
    };
    for (const MusicCase& c : cases) {
        const char* code = FieldMusicCode(c.stage, c.quest, c.field);
        SCOPED_TRACE(testing::Message() << c.stage << "," << c.quest << "," << c.field);
        if (c.code == nullptr)
            EXPECT_EQ(code, nullptr);
        else
            EXPECT_EQ(std::string(code != nullptr ? code : "null"), c.code);
    }
}

TEST(FieldTables, IntroConversationsOnlyWhereListed)
{
    EXPECT_EQ(FieldIntroConversation(1, 0, 4), 60);
    EXPECT_EQ(FieldIntroConversation(3, 2, 0), 40);
    EXPECT_EQ(FieldIntroConversation(1, 0, 5), 0);
    EXPECT_EQ(FieldIntroConversation(3, 0, 0), 0);
}

TEST(FieldTables, WavesReachOnlyTheFirstTenFieldsOfStageEight)
{
    ASSERT_NE(WaveChoices(1, 9), nullptr);
    EXPECT_EQ(*WaveChoices(1, 9), (std::array<int32_t, 3> { 39, 49, 60 }));
    EXPECT_EQ(WaveChoices(1, 10), nullptr); // stage 8's second quest has an eleventh field
    EXPECT_EQ(WaveChoices(2, 0), nullptr);
    EXPECT_EQ(WaveChoices(0, -1), nullptr);
}

struct RandomCase {
    int32_t stage, code, r, type;
};

TEST(FieldTables, RandomEnemyCodesByStageAndDraw)
{
    // Draws are zero-filled past their listed types, so each stage is checked at its last listed
    // draw and the draw after it. Stage 3, code 224 lists 45, 38, 38, 38, so r 3 gives 38 and r 4
    // gives 0.
    const RandomCase cases[] = {
        { 1, 224, 1, 32 },
        { 1, 224, 2, 0 },
        { 1, 225, 1, 33 },
        { 1, 226, 2, 32 },
        { 1, 230, 0, 35 },
        { 2, 227, 1, 37 },
        { 2, 227, 2, 33 },
        { 2, 227, 3, 0 },
        { 3, 224, 3, 38 },
        { 3, 224, 4, 0 },
        { 3, 225, 4, 39 },
        { 3, 225, 5, 33 },
        { 3, 225, 6, 0 },
        { 3, 227, 7, 39 },
        { 3, 227, 8, 0 },
        { 3, 228, 1, 58 },
        { 4, 224, 9, 35 },
        { 4, 225, 2, 51 },
        { 4, 225, 3, 0 },
        { 6, 224, 3, 49 },
        { 6, 225, 6, 43 },
        { 6, 225, 7, 0 },
        { 6, 226, 0, 0 },
        { 8, 224, 0, 52 },
        { 8, 224, 1, 0 },
        { 8, 225, 0, 62 },
        { 0, 224, 0, 0 },
        { 5, 224, 0, 0 },
        { 7, 230, 0, 0 },
        { 1, 223, 0, 0 },
        { 1, 231, 0, 0 },
        { 9, 224, 0, 0 },
    };
    for (const RandomCase& c : cases)
        EXPECT_EQ(RandomEnemyTypeFor(c.stage, c.code, c.r), c.type) << c.stage << " " << c.code << " r" << c.r;
}

TEST_F(FieldTest, RandomEnemyTypeDrawsOnceFromTheRunTimeStream)
{
    // Seed 1 gives 41, 18467, 6334, ...: the first draw is r 0, the second r 5.
    CurrentStage = 1;
    // 41 gives r 0, and stage 1 code 224 gives 32. 18467 gives r 5, and stage 3 code 225 gives 33.
    // 6334 gives r 1; the unknown code still consumes it though it returns 0, so rand's next value
    // is the fourth one, 26500.
    plat::rand::srand(1);
    EXPECT_EQ(RandomEnemyType(224), 32);
    CurrentStage = 3;
    EXPECT_EQ(RandomEnemyType(225), 33);
    // Even a code no stage knows takes its draw.
    EXPECT_EQ(RandomEnemyType(500), 0);
    EXPECT_EQ(plat::rand::rand(), 26500);
}

} // namespace
