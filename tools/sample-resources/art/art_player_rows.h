#pragma once
#include <array>
#include <functional>
#include <optional>
#include <span>

#include "tools/sample-resources/art/art_figure.h"
#include "tools/sample-resources/art/art_sheet.h"

// The player sheets' cells and what each means, read from the player animation table (the
// table the game animates by), so a drawn pose can never drift from the cell the game shows.
namespace art {

inline constexpr int kPlayerSheetCells = 66; // 6 x 11 per sheet; a job has two
inline constexpr int kPlayerCells = 2 * kPlayerSheetCells;
// The sole line of a player cell (180 x 180): the field draws the cell's bottom on the ground
// point, and the shadow sheet centres its shadow here.
inline constexpr double kPlayerGroundY = 172;
inline constexpr double kPlayerCentreX = 90;

// What a cell shows: the first row that shows it, the stage of that row (attacks chain stages
// split by end markers), and where in the stage it falls. row -1: no row shows the cell.
struct CellRole {
    int row = -1;
    int stage = 0, stages = 1;
    int step = 0, steps = 1;
    // 0 at the first step of the stage, 1 at its last.
    double phase() const { return steps > 1 ? static_cast<double>(step) / (steps - 1) : 0.0; }
    // 0 at the first step, approaching 1 at the last: the place in a loop (walk, breath).
    double loop() const { return static_cast<double>(step) / steps; }
};

std::array<CellRole, kPlayerCells> PlayerCellRoles(int job);

// The rows: movement and reactions every job shares.
inline constexpr int kRowStand = 0, kRowWalk = 1, kRowDash = 2, kRowAir = 3, kRowRest = 5, kRowCombo = 11,
                     kRowGuard = 12, kRowHurt = 13, kRowSkill1 = 14, kRowSkill2 = 15, kRowSkill3 = 16, kRowSkill4 = 17,
                     kRowAirWeak = 18, kRowAirStrong = 19, kRowDownThrust = 20, kRowStrong = 21, kRowDashWeak = 22,
                     kRowDashStrong = 23, kRowAirJump = 28;

// A loop through key poses (a walk, a breath): phase 0..1 goes once round, each key taking an
// equal share and the last easing back into the first.
Pose Cycle(std::span<const Pose> keys, double phase);
// The same pose with the near and far limbs exchanged (the other half of a walk).
Pose Mirrored(const Pose& pose);

// The shared pose of a row every job has (standing, walking, dashing, the jump, resting, being
// hurt, knocked down and getting up); nullopt for attack and skill rows, which each job poses.
std::optional<Pose> CommonRowPose(const CellRole& role);

// An attack stage: the cells run from the wind-up through the strike to the follow-through;
// a stage of more than three cells gets in-betweens.
struct Swing {
    Pose wind, strike, follow;
};
Pose SwingPose(const Swing& swing, const CellRole& role);

// Draws one of a job's sheets (0: cells 0-65, 1: cells 66-131): every cell a row shows, posed by
// pose_for (which may defer to CommonRowPose), standing on the ground line.
using PoseForRole = std::function<std::optional<Pose>(const CellRole& role)>;
void DrawPlayerSheet(ArtSheet& sheet, int job, int sheet_index, const Look& look, const PoseForRole& pose_for);

} // namespace art
