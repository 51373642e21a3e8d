#pragma once
#include "tools/sample-resources/art/art_registry.h"

// The stages' pictures: the back loop (far layer above, near layer below, each repeating every
// screen width) and the fields (ground above, foreground below). Where the two meet in the field
// draw is fixed by the camera, so the rows are named here for the drawers and their tests.
namespace art {

inline constexpr int kLoopWidth = 640; // a back-loop layer repeats every screen width
inline constexpr int kLayerHeight = 480; // each half of a back-loop or field picture
// The lowest the field's camera goes: a front passage lets a player walk down to depth 510, and
// the camera keeps the party 340 pixels below the top of the view.
inline constexpr int kDeepestCamera = 170;
// The near layer's overhang. The far copy of the back loop moves at eight tenths of eight tenths
// of the camera, so with the camera at its lowest the top rows of that copy's near layer fill the
// window's last rows, under the ground and its front strip: that many rows (and two for rounding)
// are solid, and the overhang's own edge hangs below them.
inline constexpr int kFringeSolid = kDeepestCamera * 8 / 10 * 8 / 10 + 2;
inline constexpr int kFringeDepth = kFringeSolid + 12;
inline constexpr int kGroundTop = 204; // where the field's walkable ground begins
// The foreground's solid verge along the screen's foot, from this row of its layer down: the map
// editor writes its status line in small white text at 460.
inline constexpr int kFrontVergeTop = 456;

// The stage number of a stage picture: the manifest line's stage=N, else the "stageNN" folder of
// its path, else 1.
int StageOfJob(const SheetJob& job);

void DrawBackLoop(ArtSheet& sheet, const SheetJob& job);
void DrawField(ArtSheet& sheet, const SheetJob& job);

} // namespace art
