#pragma once
#include <optional>

#include "tools/sample-resources/art/art_player_rows.h"

// The cuts of a job that fights with something held in the near hand (a sword, a stick, a mace,
// a hammer, a dagger): named swing shapes, and which shape each attack row's stage takes. A job
// tunes them (a heavier wind-up, the far hand striking) rather than posing every row anew.
namespace art {

enum class Cut { Across, Rising, Chop, Thrust, Plunge, Heavy };

Swing CutSwing(Cut cut);
// In the air the legs tuck and the body rides above the ground line.
Swing Airborne(Swing s);
// The cut of a melee attack row's stage (combo, strong, air, dash and the shared extra rows);
// nullopt for the skill rows, which are each job's own.
std::optional<Swing> MeleeRowSwing(int row, int stage);
// The far hand strikes: the near and far arms (and their items) exchanged.
Swing Offhand(Swing s);

// The shared rows posed for a job, `carry` adjusting how the gear is held standing and walking.
std::optional<Pose> CarriedRowPose(const CellRole& role, Pose (*carry)(Pose));

} // namespace art
