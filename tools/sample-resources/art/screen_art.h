#pragma once
#include <cairo.h>

#include <cstdint>

#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/stage_look.h"

// The full-screen pictures around the game: the opening, the title, the ending, the conversations'
// backdrops and the how-to-play page. The drawers are registered by the place hook.
namespace art {

// A view of a place of the journey inside the rectangle (x, y, w, h): its sky, far range, near
// silhouettes and the ground with a road running into the distance. `horizon` is the height of
// the near silhouettes' foot within the rectangle (0..1).
void DrawVista(
    cairo_t* cr, const StageLook& look, double x, double y, double w, double h, double horizon, uint64_t seed);

// A room of the town's guild hall: planked walls, a window onto `outside`, a lantern (lit brighter
// at night), and the floor from `floor_y` down.
void DrawHallRoom(
    cairo_t* cr, const StageLook& outside, double w, double h, double floor_y, bool night, bool table, uint64_t seed);

// The quest board seen close: a framed board of pinned requests on the hall's wall.
void DrawQuestBoard(cairo_t* cr, double w, double h, uint64_t seed);

// The cut-in backdrops scroll sideways and are drawn twice a screen apart: they repeat every
// screen width.
inline constexpr int kCutInPeriod = 640;

// The opening (logo, press-a-button line, wipe band, particles, cut-in backdrops, story strips).
void DrawTeamLogo(ArtSheet& sheet, const SheetJob& job);
void DrawPressButton(ArtSheet& sheet, const SheetJob& job);
void DrawWipeBand(ArtSheet& sheet, const SheetJob& job);
void DrawOpeningParticles(ArtSheet& sheet, const SheetJob& job);
void DrawCutInBackdrop(ArtSheet& sheet, const SheetJob& job);
void DrawStoryStrip(ArtSheet& sheet, const SheetJob& job);

// The title picture and the lobby's backdrop.
void DrawTitleLogo(ArtSheet& sheet, const SheetJob& job);

// The ending's roll backdrops and final picture, and the conversations' backdrops.
void DrawEndingBackdrop(ArtSheet& sheet, const SheetJob& job);
void DrawEndingFinal(ArtSheet& sheet, const SheetJob& job);
void DrawMessageBackdrop(ArtSheet& sheet, const SheetJob& job);

// The how-to-play page shown over the key configuration.
void DrawHowToPlay(ArtSheet& sheet, const SheetJob& job);

} // namespace art
