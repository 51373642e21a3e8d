#pragma once
#include "tools/sample-resources/art/art_figure.h"

// Helpers for the enemies built on the posable figure (the walkers, the spearmen, the shooter):
// a person's proportions shrunk or grown to a creature's size, and a held item aimed on screen.
namespace art {

// The look with every length and width multiplied by f (outlines keep their weight).
Look Resized(Look look, double f);

// Turns the near hand's item so that it points along FromDown(deg) on screen, whatever the arm does.
void AimItem(Pose& pose, double deg);
// Likewise for the far hand's item.
void AimItemBack(Pose& pose, double deg);

} // namespace art
