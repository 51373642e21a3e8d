/*
 * Builds pad histories by hand and checks each direction command against them, together with the
 * ring walk, the recording step and the skill slot table. WithHistory writes a list of directions
 * backwards from a chosen newest slot, so one history can be tried at several ring positions. Span
 * and Join make those lists from runs of one direction, oldest run first. Commands that may turn
 * the player are checked for their facing afterwards as well as for their answer.
 */
#include "game/field/records/command_input.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/field/records/game_object.h"

namespace {

constexpr int32_t N = kDirNeutral;
constexpr int32_t U = kDirUp;
constexpr int32_t D = kDirDown;
constexpr int32_t L = kDirLeft;
constexpr int32_t R = kDirRight;

// A player whose history holds these directions, oldest first, the last one being now; the
// entries before them are neutral.
GameObject WithHistory(const std::vector<int32_t>& entries, int32_t newest = 17)
{
    GameObject p;
    p.cmdIndex = newest;
    int32_t at = newest;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // Positions below slot 0 wrap to the ring's end: with newest 17 and 20 entries, the oldest
        // lands in slot 38. At most kCommandHistory entries keep their place, since a longer list
        // would write over its own newest entries.
        p.cmdHistory[static_cast<size_t>((at + kCommandHistory) % kCommandHistory)] = *it;
        --at;
    }
    return p;
}

std::vector<int32_t> Span(int32_t dir, int count) { return std::vector<int32_t>(static_cast<size_t>(count), dir); }

// Parts are joined in the order given, so the first part is the oldest run and the last is now.
std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> parts)
{
    std::vector<int32_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

using CommandTest = bool (*)(const GameObject*);

struct CommandCase {
    const char* what;
    CommandTest test;
    std::vector<int32_t> history;
    bool matches;
};

TEST(CommandInput, CommandsMatchHandMadeHistories)
{
    // In the wrapping walk case, 20 neutral and 20 right fill the whole ring. Uncapped, the check
    // for the second tap would read past the oldest entry into the newest right run and report a
    // dash.
    const std::vector<CommandCase> cases = {
        { "down tap twice, first frame of the second", IsDoubleTapDown,
            Join({ Span(N, 3), Span(D, 3), Span(N, 3), Span(D, 1) }), true },
        { "down tap twice, second frame of the second", IsDoubleTapDown,
            Join({ Span(N, 3), Span(D, 3), Span(N, 3), Span(D, 2) }), false },
        { "down held throughout", IsDoubleTapDown, Span(D, 40), false },
        { "first down tap too long", IsDoubleTapDown, Join({ Span(N, 3), Span(D, 11), Span(N, 3), Span(D, 1) }),
            false },
        { "up tap twice", IsDoubleTapUp, Join({ Span(N, 2), Span(U, 2), Span(N, 2), Span(U, 1) }), true },
        { "up tap after down", IsDoubleTapUp, Join({ Span(N, 2), Span(D, 2), Span(N, 2), Span(U, 1) }), false },
        { "right tapped twice", IsDoubleTapForward, Join({ Span(N, 5), Span(R, 3), Span(N, 3), Span(R, 2) }), true },
        { "left tapped twice, taps longer than a frame", IsDoubleTapForward,
            Join({ Span(N, 5), Span(L, 3), Span(N, 3), Span(L, 2) }), true },
        { "left then right", IsDoubleTapForward, Join({ Span(N, 5), Span(L, 3), Span(N, 3), Span(R, 2) }), false },
        { "right held", IsDoubleTapForward, Span(R, 40), false },
        { "a walk of 20 frames seen around the ring", IsDoubleTapForward, Join({ Span(N, 20), Span(R, 20) }), false },
        { "up then down", IsUpDownCommand, Join({ Span(N, 2), Span(U, 3), Span(D, 2) }), true },
        { "up, a gap, then down", IsUpDownCommand, Join({ Span(N, 2), Span(U, 3), Span(L, 4), Span(D, 2) }), true },
        { "down held for the whole history", IsUpDownCommand, Span(D, 40), false },
        { "down then up", IsDownUpCommand, Join({ Span(N, 2), Span(D, 3), Span(U, 2) }), true },
        { "up then down is not down-up", IsDownUpCommand, Join({ Span(N, 2), Span(U, 3), Span(D, 2) }), false },
    };
    // Newest 17 makes every history longer than 18 entries cross slot 0, and newest 35 leaves the
    // shorter ones unwrapped.
    for (const CommandCase& c : cases) {
        // Wherever the newest entry sits in the ring.
        for (const int32_t newest : { 17, 35 }) {
            const GameObject p = WithHistory(c.history, newest);
            EXPECT_EQ(c.test(&p), c.matches) << c.what << " at " << newest;
        }
    }
}

TEST(CommandInput, ARunMayWrapOnceAroundTheRingAndCountsEntriesTwice)
{
    const GameObject p = WithHistory(Span(N, 40), 39);
    // From slot 39 the walk covers slots 39 down to 0, then slots 39 down to 0 again after adding
    // 40, and stops at position -81: 80 entries. With skip 45 it starts at position -6, which is
    // slot 34, and counts 35.
    EXPECT_EQ(CountHistoryRun(&p, N, 0, 100), 80);
    EXPECT_EQ(CountHistoryRun(&p, N, 0, 7), 7);
    EXPECT_EQ(CountHistoryRun(&p, N, 45, 100), 35);
    EXPECT_EQ(CountHistoryRun(&p, D, 0, 100), 0);
}

TEST(CommandInput, AnIndexOutsideTheRingCountsFromItsStart)
{
    for (const int32_t index : { 40, 77, -3 }) {
        // Any index outside 0-39 reads as newest 0, so the run is slot 0, then slot 39 after the
        // wrap, then the neutral slot 38 ends it: 2.
        GameObject p = WithHistory({}, 0);
        p.cmdHistory[0] = D;
        p.cmdHistory[39] = D;
        p.cmdIndex = index;
        EXPECT_EQ(CountHistoryRun(&p, D, 0, 10), 2) << index;
    }
}

TEST(CommandInput, RecordingWrapsTheIndexAndStoresNeutralWithoutAPad)
{
    GameObject p;
    p.pad = 99; // no such pad: nothing is down
    // Every slot starts as right, so finding neutral in the expected slot shows that this call
    // wrote it.
    p.cmdHistory.fill(R);
    // 39 steps to 40, which wraps to 0; -5 steps to -4 and 60 to 61, both out of range, so both
    // restart at 0.
    for (const auto& [before, after] : { std::pair { 38, 39 }, { 39, 0 }, { -5, 0 }, { 60, 0 } }) {
        p.cmdIndex = before;
        RecordCommandFrame(&p);
        EXPECT_EQ(p.cmdIndex, after) << before;
        EXPECT_EQ(p.cmdHistory[static_cast<size_t>(after)], N) << before;
    }
}

} // namespace

namespace {

constexpr int32_t DR = kDirDown | kDirRight;
constexpr int32_t DL = kDirDown | kDirLeft;
constexpr int32_t UR = kDirUp | kDirRight;
constexpr int32_t UL = kDirUp | kDirLeft;

struct TurningCase {
    const char* what;
    bool (*test)(GameObject*);
    std::vector<int32_t> history;
    bool matches;
    // Matching right-hand three-step forms set facing 0 and left-hand ones set 1. The two-step
    // forms leave facing unchanged.
    int32_t facing; // after the test; the player starts facing 1 for the right side, else 0
};

TEST(CommandInput, ForwardCommandsMatchAndTurnThePlayer)
{
    // The quarter circle's forward run is capped at 12 and may end up to 7 frames before now, so
    // the longest run that matches is 19. With 20 frames the middle step is read inside the right
    // run and fails. A gap of 8 neutral frames is past the last pass, g = 7.
    const std::vector<TurningCase> cases = {
        { "quarter circle right turns right", IsQuarterCircleForward,
            Join({ Span(N, 2), Span(D, 2), Span(DR, 2), Span(R, 2) }), true, 0 },
        { "down then right, no diagonal, keeps facing", IsQuarterCircleForward,
            Join({ Span(N, 2), Span(D, 2), Span(R, 2) }), true, 1 },
        { "quarter circle left turns left", IsQuarterCircleForward,
            Join({ Span(N, 2), Span(D, 2), Span(DL, 2), Span(L, 2) }), true, 1 },
        { "ended 7 frames before the push", IsQuarterCircleForward,
            Join({ Span(N, 2), Span(D, 2), Span(R, 2), Span(N, 7) }), true, 1 },
        { "ended 8 frames before the push", IsQuarterCircleForward,
            Join({ Span(N, 2), Span(D, 2), Span(R, 2), Span(N, 8) }), false, 1 },
        { "forward run over 19 frames", IsQuarterCircleForward,
            Join({ Span(N, 2), Span(D, 2), Span(DR, 2), Span(R, 20) }), false, 1 },
        { "right alone", IsQuarterCircleForward, Join({ Span(N, 2), Span(R, 4) }), false, 1 },
        { "arc up right turns right", IsArcUpForward, Join({ Span(N, 2), Span(U, 2), Span(UR, 2), Span(R, 2) }), true,
            0 },
        { "arc up left turns left", IsArcUpForward, Join({ Span(N, 2), Span(U, 2), Span(UL, 2), Span(L, 2) }), true,
            1 },
        { "up then right keeps facing", IsArcUpForward, Join({ Span(N, 2), Span(U, 2), Span(R, 2) }), true, 1 },
        { "arc forward held 2 frames then released 6 before", IsArcUpForward,
            Join({ Span(N, 2), Span(U, 2), Span(UR, 2), Span(R, 2), Span(N, 5) }), true, 0 },
        { "down then right is no arc", IsArcUpForward, Join({ Span(N, 2), Span(D, 2), Span(R, 2) }), false, 1 },
    };
    for (const auto& c : cases) {
        GameObject p = WithHistory(c.history);
        const bool leftSide = c.history.back() == L || c.history.back() == DL || c.history.back() == UL;
        // Each case starts facing away from the side it ends on, so a turn, or the lack of one,
        // shows in the result.
        p.facing = leftSide ? 0 : 1;
        // A left-side case that fails keeps its starting facing of 0, whatever the case lists.
        const int32_t expectedFacing = leftSide && !c.matches ? 0 : c.facing;
        EXPECT_EQ(c.test(&p), c.matches) << c.what;
        EXPECT_EQ(p.facing, expectedFacing) << c.what;
    }
}

TEST(CommandInput, SkillTableGivesEachJobItsSlotsAndCosts)
{
    struct Case {
        int32_t job, mask;
        std::array<int32_t, 4> cost;
    };
    // Jobs 7 and -1 lie outside the table, so they have no slots and cost nothing. Slots missing
    // from a job's mask also cost 0.
    for (const Case& c :
        { Case { 0, 7, { 8, 15, 10, 0 } }, Case { 1, 15, { 10, 18, 12, 9 } }, Case { 2, 3, { 8, 15, 0, 0 } },
            Case { 3, 7, { 10, 15, 18, 0 } }, Case { 4, 3, { 4, 25, 0, 0 } }, Case { 5, 15, { 5, 12, 15, 5 } },
            Case { 6, 3, { 1, 20, 0, 0 } }, Case { 7, 0, { 0, 0, 0, 0 } }, Case { -1, 0, { 0, 0, 0, 0 } } }) {
        EXPECT_EQ(SkillSlotMask(c.job), c.mask) << c.job;
        for (int32_t slot = 1; slot <= 4; ++slot)
            EXPECT_EQ(SkillSlotCost(c.job, slot), c.cost[static_cast<size_t>(slot - 1)]) << c.job << " " << slot;
    }
}

} // namespace
