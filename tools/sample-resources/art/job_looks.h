#pragma once
#include <optional>

#include "tools/sample-resources/art/art_figure.h"
#include "tools/sample-resources/art/art_player_rows.h"

// The looks and poses of the jobs besides the sordman (sordman_look.h), one file each. Each job
// is told apart at field size by its outline first (hood, robe, hat, pack, bow), then its colours.
namespace art {

// A lean thief in a dark hood and scarf, a dagger in each hand.
Look ThiefLook();
std::optional<Pose> ThiefPose(const CellRole& role);

// An acolyte in a white robe and hood with a blue stole, a mace crowned with a holy star.
Look AcolyteLook();
std::optional<Pose> AcolytePose(const CellRole& role);

// An archer in green with a feathered cap, a longbow and a quiver on his back.
Look ArcherLook();
std::optional<Pose> ArcherPose(const CellRole& role);

// A short, broad merchant in an apron and cap, a heavy hammer and a pack on his back.
Look MerchantLook();
std::optional<Pose> MerchantPose(const CellRole& role);

// A magician in a long violet robe and pointed hat, a long staff with a blue orb.
Look MagicianLook();
std::optional<Pose> MagicianPose(const CellRole& role);

// A novice in plain shirt and trousers, a wooden stick.
Look NoviceLook();
std::optional<Pose> NovicePose(const CellRole& role);

} // namespace art
