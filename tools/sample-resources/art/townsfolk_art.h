#pragma once
#include "tools/sample-resources/art/art_figure.h"
#include "tools/sample-resources/art/art_registry.h"

// The town's people, drawn with the same figure as the players.
namespace art {

// art=townsfolk: the six townsfolk, one a cell, in the order of their object types (the quest
// giver, the item seller, the save keeper, the weapon smith, the jeweller, the armourer).
void DrawTownsfolk(ArtSheet& sheet, const SheetJob& job);
// The look of the townsperson in a cell of that sheet (0-5), so a speaker's portrait shows the
// same person the town does.
Look TownsfolkLook(int cell);

} // namespace art
