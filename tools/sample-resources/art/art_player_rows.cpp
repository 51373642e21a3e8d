/*
 * Poses the player figure for each cell of a job's sheets. PlayerCellRoles reads the animation
 * table row by row and gives every cell the row, stage and step where it first appears.
 * CommonRowPose turns a role in a shared row into a pose, either looping key poses through Cycle
 * or picking a frame of a fixed sequence, and SwingPose spreads an attack stage from wind-up to
 * follow-through. DrawPlayerSheet ties these together: it computes the roles, asks the caller's
 * function for each cell's pose, and draws the figure on the cell's centre and ground line.
 */
#include "tools/sample-resources/art/art_player_rows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/field/records/player_anim_table.h"

namespace art {
namespace {

    // Standing at ease; the breath's two ends.
    constexpr Pose kStandOut { .breath = -1 };
    // Stand cycles between this and kStandOut; with two stand cells loop() gives 0 and 0.5, so
    // each cell shows one key exactly.
    constexpr Pose kStandIn { .arm_front = 10, .arm_back = -10, .breath = 1 };

    // A step: the front foot just down, the back foot pushing off; then the legs passing.
    constexpr Pose kWalkContact { .lean = 3,
        .arm_front = -16,
        .elbow_front = 14,
        .arm_back = 18,
        .elbow_back = 16,
        .leg_front = 26,
        .knee_front = 3,
        .leg_back = -22,
        .knee_back = 14,
        .cloak = 0.35 };
    // The walk runs this after kWalkContact, then both mirrored, so the legs trade places for the
    // second step.
    constexpr Pose kWalkPass { .lean = 3,
        .arm_front = 2,
        .arm_back = 0,
        .leg_front = 6,
        .knee_front = 6,
        .leg_back = -6,
        .knee_back = 38,
        .cloak = 0.3 };

    constexpr Pose kDashContact { .lean = 18,
        .arm_front = -34,
        .elbow_front = 70,
        .arm_back = 44,
        .elbow_back = 60,
        .leg_front = 42,
        .knee_front = 12,
        .leg_back = -40,
        .knee_back = 34,
        .cloak = 0.85 };
    // The dash uses the walk's four-key pattern: contact, flight, then both mirrored.
    constexpr Pose kDashFlight { .lift = 5,
        .lean = 16,
        .arm_front = 10,
        .elbow_front = 60,
        .arm_back = 0,
        .elbow_back = 60,
        .leg_front = 14,
        .knee_front = 58,
        .leg_back = -18,
        .knee_back = 70,
        .cloak = 0.9 };

    // The jump: crouch, spring up, tuck at the top, reach for the ground, and hold the fall.
    constexpr std::array<Pose, 6> kAir = { {
        { .lean = 14,
            .head = -6,
            .arm_front = -30,
            .elbow_front = 20,
            .arm_back = -40,
            .elbow_back = 20,
            .leg_front = 34,
            .knee_front = 62,
            .leg_back = -4,
            .knee_back = 56,
            .cloak = 0.1 },
        { .lift = 10,
            .lean = 4,
            .head = -8,
            .arm_front = 110,
            .elbow_front = 20,
            .arm_back = 60,
            .elbow_back = 20,
            .leg_front = 16,
            .knee_front = 24,
            .leg_back = -14,
            .knee_back = 56,
            .cloak = 0.05 },
        { .lift = 16,
            .lean = 6,
            .arm_front = 80,
            .elbow_front = 30,
            .arm_back = 50,
            .elbow_back = 30,
            .leg_front = 58,
            .knee_front = 96,
            .leg_back = 30,
            .knee_back = 100,
            .cloak = 0.3 },
        { .lift = 16,
            .lean = 8,
            .arm_front = 70,
            .elbow_front = 40,
            .arm_back = 40,
            .elbow_back = 40,
            .leg_front = 50,
            .knee_front = 80,
            .leg_back = 20,
            .knee_back = 90,
            .cloak = 0.6 },
        { .lift = 12,
            .lean = 2,
            .head = 6,
            .arm_front = 90,
            .elbow_front = 10,
            .arm_back = 70,
            .elbow_back = 10,
            .leg_front = 18,
            .knee_front = 24,
            .leg_back = -10,
            .knee_back = 36,
            .cloak = 0.9 },
        { .lift = 10,
            .lean = 0,
            .head = 8,
            .arm_front = 80,
            .elbow_front = 16,
            .arm_back = 60,
            .elbow_back = 16,
            .leg_front = 14,
            .knee_front = 16,
            .leg_back = -8,
            .knee_back = 28,
            .cloak = 1.0 },
    } };

    // Sitting on the ground, knees up, hands on the knees.
    constexpr Pose kRest { .lean = -6,
        .head = 10,
        .arm_front = 46,
        .elbow_front = 36,
        .arm_back = 40,
        .elbow_back = 40,
        .leg_front = 124,
        .knee_front = 84,
        .leg_back = 116,
        .knee_back = 96,
        .cloak = 0 };

    constexpr Pose kGuard { .x = -2,
        .lean = 4,
        .head = 4,
        .arm_front = 50,
        .elbow_front = 84,
        .arm_back = 30,
        .elbow_back = 70,
        .leg_front = 24,
        .knee_front = 24,
        .leg_back = -22,
        .knee_back = 20,
        .item = 84 };

    // Hit, thrown back, landing on the back, lying, stirring, getting up on one knee.
    constexpr std::array<Pose, 6> kHurt = { {
        { .x = -3,
            .lean = -18,
            .head = -16,
            .arm_front = -30,
            .elbow_front = 30,
            .arm_back = -44,
            .elbow_back = 24,
            .leg_front = 16,
            .knee_front = 10,
            .leg_back = -12,
            .knee_back = 6,
            .cloak = 0.1 },
        { .x = -6,
            .lift = 16,
            .lean = -46,
            .head = -20,
            .arm_front = 70,
            .elbow_front = 30,
            .arm_back = 40,
            .elbow_back = 40,
            .leg_front = 44,
            .knee_front = 34,
            .leg_back = 22,
            .knee_back = 44,
            .cloak = 0 },
        { .x = -8,
            .lift = 4,
            .lean = -76,
            .head = -10,
            .arm_front = 100,
            .elbow_front = 20,
            .arm_back = 80,
            .elbow_back = 30,
            .leg_front = 70,
            .knee_front = 26,
            .leg_back = 60,
            .knee_back = 40,
            .cloak = 0 },
        { .x = -10,
            .lean = -90,
            .head = 4,
            .arm_front = 14,
            .elbow_front = 8,
            .arm_back = 20,
            .elbow_back = 6,
            .leg_front = 90,
            .knee_front = 0,
            .leg_back = 86,
            .knee_back = 6,
            .cloak = 0 },
        { .x = -10,
            .lean = -84,
            .head = 22,
            .arm_front = 24,
            .elbow_front = 10,
            .arm_back = 30,
            .elbow_back = 10,
            .leg_front = 90,
            .knee_front = 24,
            .leg_back = 84,
            .knee_back = 10,
            .cloak = 0 },
        { .x = -4,
            .lean = 18,
            .head = 6,
            .arm_front = 44,
            .elbow_front = 20,
            .arm_back = -10,
            .elbow_back = 20,
            .leg_front = 84,
            .knee_front = 84,
            .leg_back = -4,
            .knee_back = 100,
            .cloak = 0.1 },
    } };

    // Steps past the table repeat its last pose and negative steps its first: with six poses, step
    // 8 gives index 5.
    const Pose& Clamp(std::span<const Pose> poses, int step)
    {
        return poses[static_cast<size_t>(std::clamp(step, 0, static_cast<int>(poses.size()) - 1))];
    }

} // namespace

// Cells get roles by first appearance: rows run in order, then stages within a row, and a cell
// that already has a row keeps it, so a cell reused by a later row keeps the earlier row's role.
// Cells numbered kPlayerCells or more are ignored, and cells no row shows keep row -1.
std::array<CellRole, kPlayerCells> PlayerCellRoles(int job)
{
    std::array<CellRole, kPlayerCells> roles {};
    for (int row = 0; row < kPlayerAnimRows; ++row) {
        const int32_t* cells = PlayerAnimCells(job, row);
        if (cells == nullptr)
            continue;
        // The row's stages, each the distinct cells it shows in order.
        std::vector<std::vector<int>> stages(1);
        for (int f = 0; f < kAnimFrames; ++f) {
            const int32_t cell = cells[f];
            // Tested before the negative check, so an end marker only closes a stage; any other
            // negative value ends the row's frames.
            if (cell == kAnimEnd) {
                stages.emplace_back();
                continue;
            }
            if (cell < 0)
                break;
            // A cell held for several frames, or shown again later in the stage, counts once, at
            // its first place.
            if (std::find(stages.back().begin(), stages.back().end(), cell) == stages.back().end())
                stages.back().push_back(cell);
        }
        // Drops only the empty stages at the end; empty stages between two markers still count in
        // stages. Example: 3, 3, 4, end, 7, 8, end and then a negative value give stages {3, 4}
        // and {7, 8}, so cell 4 is stage 0 of 2, step 1 of 2.
        while (!stages.empty() && stages.back().empty())
            stages.pop_back();
        for (size_t s = 0; s < stages.size(); ++s) {
            for (size_t i = 0; i < stages[s].size(); ++i) {
                const int cell = stages[s][i];
                if (cell >= kPlayerCells || roles[static_cast<size_t>(cell)].row >= 0)
                    continue;
                roles[static_cast<size_t>(cell)] = { row, static_cast<int>(s), static_cast<int>(stages.size()),
                    static_cast<int>(i), static_cast<int>(stages[s].size()) };
            }
        }
    }
    return roles;
}

// The phase wraps into [0, 1), negative phases too (-0.25 acts as 0.75), and scales to the key
// count. Example, four keys at phase 0.6: at is 2.4, so key 2 blends toward key 3 with t 0.4,
// eased to 0.352. The modulo on i covers rounding that lands at on keys.size().
Pose Cycle(std::span<const Pose> keys, double phase)
{
    if (keys.empty())
        return {};
    const double at = (phase - std::floor(phase)) * static_cast<double>(keys.size());
    const auto i = static_cast<size_t>(at) % keys.size();
    const double t = at - std::floor(at);
    // Eased: the body lingers at each key, as weight settles into a step.
    return Mix(keys[i], keys[(i + 1) % keys.size()], t * t * (3 - 2 * t));
}

// Only the paired limbs swap and every other field stays, so mirroring twice gives the pose back.
Pose Mirrored(const Pose& pose)
{
    Pose m = pose;
    std::swap(m.arm_front, m.arm_back);
    std::swap(m.elbow_front, m.elbow_back);
    std::swap(m.leg_front, m.leg_back);
    std::swap(m.knee_front, m.knee_back);
    return m;
}

// Looping rows place each cell by loop(), so a row of n cells samples its cycle at 0, 1/n and
// onward; the jump and hurt rows pick a fixed frame by step instead. Every row not named here,
// attacks and skills included, gives nullopt for the caller to pose.
std::optional<Pose> CommonRowPose(const CellRole& role)
{
    switch (role.row) {
    case kRowStand: {
        const std::array<Pose, 2> keys = { kStandOut, kStandIn };
        return Cycle(keys, role.loop());
    }
    case kRowWalk: {
        const std::array<Pose, 4> keys = { kWalkContact, kWalkPass, Mirrored(kWalkContact), Mirrored(kWalkPass) };
        return Cycle(keys, role.loop());
    }
    case kRowDash: {
        const std::array<Pose, 4> keys = { kDashContact, kDashFlight, Mirrored(kDashContact), Mirrored(kDashFlight) };
        return Cycle(keys, role.loop());
    }
    case kRowAir:
        return Clamp(kAir, role.step);
    case kRowRest: {
        Pose p = kRest;
        // Breath and head follow one sine over the loop: four rest cells give breath 0, 1, 0, -1
        // and move the head 0, 3, 0, -3 from its rest value.
        p.breath = std::sin(2 * M_PI * role.loop());
        p.head += 3 * std::sin(2 * M_PI * role.loop());
        return p;
    }
    case kRowGuard: {
        Pose p = kGuard;
        p.x -= 2.0 * role.step; // the second cell gives under the blow
        return p;
    }
    case kRowHurt:
        return Clamp(kHurt, role.step);
    default:
        return std::nullopt;
    }
}

// One cell shows only the strike, and two show wind then strike with no follow-through. From three
// cells on, phase() runs 0 to 1 and is doubled: the first half blends wind to strike, the second
// strike to follow, with t passed unchanged and no easing as in Cycle. Example, five cells: step 1
// takes t 0.5 toward the strike, step 2 t 1, step 4 t 1 toward the follow.
Pose SwingPose(const Swing& swing, const CellRole& role)
{
    if (role.steps <= 1)
        return swing.strike;
    if (role.steps == 2)
        return role.step == 0 ? swing.wind : swing.strike;
    const double t = role.phase() * 2;
    return t <= 1 ? Mix(swing.wind, swing.strike, t) : Mix(swing.strike, swing.follow, t - 1);
}

void DrawPlayerSheet(ArtSheet& sheet, int job, int sheet_index, const Look& look, const PoseForRole& pose_for)
{
    const std::array<CellRole, kPlayerCells> roles = PlayerCellRoles(job);
    // Capped at 66 so a sheet laid out with more cells never reads past its own share of roles.
    const uint32_t count = std::min<uint32_t>(sheet.cols() * sheet.rows(), kPlayerSheetCells);
    for (uint32_t i = 0; i < count; ++i) {
        const CellRole& role = roles[static_cast<size_t>(sheet_index) * kPlayerSheetCells + i];
        if (role.row < 0)
            continue;
        const std::optional<Pose> pose = pose_for(role);
        if (!pose)
            continue;
        sheet.DrawCell(i, [&](cairo_t* cr) { DrawFigure(cr, look, *pose, kPlayerCentreX, kPlayerGroundY); });
    }
}

} // namespace art
