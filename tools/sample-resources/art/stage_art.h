#pragma once
#include "tools/sample-resources/art/art_registry.h"

// The stages' pictures: the back loop (far layer above, near layer below, each repeating every
// screen width) and the fields (ground above, foreground below). Where the two meet in the field
// draw is fixed by the camera, so the rows are named here for the drawers and their tests.
namespace art {

inline constexpr int kLoopWidth = 640; // a back-loop layer repeats every screen width
inline constexpr int kLayerHeight = 480; // each half of a back-loop or field picture
inline constexpr int kFringeDepth = 92; // the near layer's overhang; the field's front strip shows it
inline constexpr int kGroundTop = 204; // where the field's walkable ground begins

// The stage number of a stage picture: the manifest line's stage=N, else the "stageNN" folder of
// its path, else 1.
int StageOfJob(const SheetJob& job);

void DrawBackLoop(ArtSheet& sheet, const SheetJob& job);
void DrawField(ArtSheet& sheet, const SheetJob& job);

} // namespace art
