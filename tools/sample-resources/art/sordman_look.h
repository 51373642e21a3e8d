#pragma once
#include <optional>

#include "tools/sample-resources/art/art_figure.h"
#include "tools/sample-resources/art/art_player_rows.h"

// The sordman: a young swordsman in a blue tunic and a steel breastplate, a red cape and
// headband, and a broad one-handed sword.
namespace art {

Look SordmanLook();
// The pose of each cell of his sheets: the shared rows with his sword carried, and his own cuts.
std::optional<Pose> SordmanPose(const CellRole& role);

} // namespace art
