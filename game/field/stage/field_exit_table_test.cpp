/*
 * Checks the exit table against its layout rules. It covers two fixed rows, empty results for the
 * town and for out-of-range keys, where each kind of exit may sit, and that every exit has a
 * matching way back. It also checks that a stage's exits join all of its fields with music and no
 * other fields.
 */
#include "game/field/stage/field_exit_table.h"

#include <set>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "game/field/stage/field_state.h"
#include "game/field/stage/field_tables.h"

namespace {

using FieldKey = std::tuple<int32_t, int32_t, int32_t>; // stage, quest, field

// Compares every field of two exits, since FieldExit declares no equality operator.
bool SameExit(const FieldExit& a, const FieldExit& b)
{
    return std::tie(a.destQuest, a.destField, a.arrival, a.x, a.halfWidth, a.kind)
        == std::tie(b.destQuest, b.destField, b.arrival, b.x, b.halfWidth, b.kind);
}

TEST(FieldExitTable, KeepsTheTwoKnownRows)
{
    EXPECT_TRUE(SameExit(GetFieldExit(1, 0, 0, 0), FieldExit { 0, 1, 0, 1200, 0, kExitRight }));
    EXPECT_TRUE(SameExit(GetFieldExit(1, 0, 1, 1), FieldExit { 0, 3, 0, 463, 35, kExitFront }));
}

TEST(FieldExitTable, TheTownHasNoExitsAndOutsideTheTableIsEmpty)
{
    for (int32_t quest = 0; quest < kQuestCount; ++quest)
        for (int32_t field = 0; field < kFieldCount; ++field)
            for (int32_t n = 0; n < kExitCount; ++n)
                EXPECT_EQ(GetFieldExit(0, quest, field, n).kind, kExitNone);
    // Stage 9, exit 10 and quest -1 each lie just outside the table's ranges, and each must come
    // back as an exit of kind 0.
    EXPECT_EQ(GetFieldExit(9, 0, 0, 0).kind, kExitNone);
    EXPECT_EQ(GetFieldExit(1, 0, 0, 10).kind, kExitNone);
    EXPECT_EQ(GetFieldExit(1, -1, 0, 0).kind, kExitNone);
}

// Every field of stages 1-8 that has music is part of the game; the sample set's pictures are
// 1280 pixels wide.
TEST(FieldExitTable, EveryExitFollowsThePlacementRulesAndLeadsBack)
{
    constexpr int32_t kWidth = 1280;
    int32_t exits = 0;
    for (int32_t stage = 1; stage < kStageCount; ++stage)
        for (int32_t quest = 0; quest < kQuestCount; ++quest)
            for (int32_t field = 0; field < kFieldCount; ++field)
                for (int32_t n = 0; n < kExitCount; ++n) {
                    const FieldExit& e = GetFieldExit(stage, quest, field, n);
                    if (e.kind == kExitNone)
                        continue;
                    ++exits;
                    SCOPED_TRACE(testing::Message() << stage << "," << quest << "," << field << " exit " << n);
                    // An ASSERT inside these loops ends the whole test at the first exit found on
                    // a field without music.
                    ASSERT_NE(FieldMusicCode(stage, quest, field), nullptr);
                    switch (e.kind) {
                    // With 1280-pixel pictures, a right exit sits at 1200 and a left one at 80,
                    // both with no trigger width. Back and front exits sit between 200 and 1080
                    // with a half-width of 35.
                    case kExitRight:
                        EXPECT_EQ(e.x, kWidth - 80);
                        EXPECT_EQ(e.halfWidth, 0);
                        break;
                    case kExitLeft:
                        EXPECT_EQ(e.x, 80);
                        EXPECT_EQ(e.halfWidth, 0);
                        break;
                    case kExitBack:
                    case kExitFront:
                        EXPECT_GE(e.x, 200);
                        EXPECT_LE(e.x, kWidth - 200);
                        EXPECT_EQ(e.halfWidth, 35);
                        break;
                    default:
                        ADD_FAILURE() << "kind " << e.kind;
                    }
                    // Taking the exit, then taking the arrival exit it names, must lead straight
                    // back to this field and this exit number.
                    const FieldExit& back = GetFieldExit(stage, e.destQuest, e.destField, e.arrival);
                    // Indexed by kind: back and front swap, and right and left swap. Index 0 is
                    // never read, because empty exits were skipped above.
                    const int32_t opposite[] = { 0, kExitFront, kExitBack, kExitLeft, kExitRight };
                    EXPECT_EQ(back.kind, opposite[e.kind]);
                    EXPECT_EQ(back.destQuest, quest);
                    EXPECT_EQ(back.destField, field);
                    EXPECT_EQ(back.arrival, n);
                }
    // A floor on the count catches a table that has lost rows yet still passes every check above.
    EXPECT_GE(exits, 190);
}

TEST(FieldExitTable, EveryFieldOfAStageIsReachedFromItsFirstField)
{
    for (int32_t stage = 1; stage < kStageCount; ++stage) {
        // A depth-first walk that uses open as a stack. Exits never change the stage, so every key
        // keeps the same s.
        std::set<FieldKey> seen { { stage, 0, 0 } };
        std::vector<FieldKey> open { { stage, 0, 0 } };
        while (!open.empty()) {
            const auto [s, quest, field] = open.back();
            open.pop_back();
            for (int32_t n = 0; n < kExitCount; ++n) {
                const FieldExit& e = GetFieldExit(s, quest, field, n);
                // insert(...).second is true only for a field not seen before, so each field is
                // pushed once and the walk ends.
                if (e.kind != kExitNone && seen.insert({ s, e.destQuest, e.destField }).second)
                    open.push_back({ s, e.destQuest, e.destField });
            }
        }
        for (int32_t quest = 0; quest < kQuestCount; ++quest)
            for (int32_t field = 0; field < kFieldCount; ++field) {
                if (FieldMusicCode(stage, quest, field) != nullptr) {
                    EXPECT_EQ(seen.count({ stage, quest, field }), 1u) << stage << "," << quest << "," << field;
                }
            }
        // And nothing leads to a field the stage does not have.
        EXPECT_EQ(seen.size(), [&] {
            size_t n = 0;
            for (int32_t quest = 0; quest < kQuestCount; ++quest)
                for (int32_t field = 0; field < kFieldCount; ++field)
                    n += FieldMusicCode(stage, quest, field) != nullptr ? 1 : 0;
            return n;
        }());
    }
}

} // namespace
