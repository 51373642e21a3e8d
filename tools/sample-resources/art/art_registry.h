#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/sample-resources/art/art_sheet.h"
#include "tools/sample-resources/manifest_reader.h"

// Drawn art: which function draws which picture of the manifest.
//
// HOW TO DRAW A SHEET
//  1. Write the drawer in a file of your own under tools/sample-resources/art/ (every .cpp there
//     is built into the generator; *_test.cpp files are tests):
//         void DrawHopper(art::ArtSheet& sheet, const art::SheetJob& job)
//         {
//             for (uint32_t cell = 0; cell < sheet.cols() * sheet.rows(); ++cell)
//                 sheet.DrawCell(cell, [&](cairo_t* cr) { ... draw in cell coordinates ... });
//         }
//     The sheet is already the manifest's size; draw each cell at its own origin. Leave unused
//     cells empty: they come out as the magenta key. Set sheet.finish for a picture that is not
//     a keyed sprite sheet (Alpha: a blended PNG; Opaque: a full-screen picture).
//  2. Register it in your subject's hook, one line per drawer name:
//         registry.Add("hopper", DrawHopper);
//     The four hooks are RegisterPeopleArt (people_art.cpp), RegisterCreatureArt
//     (creature_art.cpp), RegisterPlaceArt (place_art.cpp) and RegisterInterfaceArt
//     (interface_art.cpp); each subject edits only its own file.
//  3. Name the drawer on the picture's manifest line: art=hopper. Extra key=value fields on the
//     line reach the drawer through job.entry.param("key") (one drawer, many sheets: art=enemy
//     type=40). Lines without art= keep the placeholder.
//  4. Look at it: sample-resources --manifest ... --out DIR --contact REVIEW writes REVIEW/<name>.png
//     per drawn sheet (cells on grey, numbers beside them); --labels overlays cell numbers on the
//     shipped pictures to find a cell in the game.
//
// THE KIT (all in namespace art, each in its own header here)
//  art_colour.h   Rgb, Hex, Mix, Shade; Ramp {light, mid, dark, outline} from MakeRamp(mid);
//                 Dimmed(ramp) for the far side; kLightX/kLightY: the one light (upper left).
//  art_shapes.h   Pt; Capsule, Ellipse, RoundedBox, Polygon, ArcBand (filled with a ramp,
//                 lit, outlined); *Path forms for clipping; PaintShaded/PaintFlat for own paths.
//  art_shadow.h   SoftShadow (ground shadow), SoftGlow (lights, spells).
//  art_texture.h  Rng and SeedOf (seeded, never the clock), ValueNoise (tiles in x on request),
//                 Noise, Stripes, Speckle (drawn inside the current clip).
//  art_lettering.h Letter/TextWidth in the game's face (IPAGothic), with an outline.
//  art_figure.h   the posable figure: a Look (proportions, ramps, hooks for hair, headgear, held
//                 items, torso detail) drawn in a Pose (joint angles and a root); Mix(a, b, t)
//                 makes in-betweens; the figure stands on a ground line.
//  art_player_rows.h which pose each cell of a job's sheets means, read from the player animation
//                 table, and the shared poses of the rows every job has (stand, walk, jump, hurt).
//
// Everything must draw the same bytes on every run: no clock, no unseeded random, no reading
// of files other than the manifest's.
namespace art {

struct SheetJob {
    const samples::ManifestEntry& entry; // the manifest line (its fields, flags and path)
    std::vector<std::string> cell_texts; // cells-text=A|B|..., in cell order (may be short)
};

using SheetDrawer = void (*)(ArtSheet& sheet, const SheetJob& job);

class ArtRegistry {
public:
    // A second drawer under one name is a mistake in the hooks: the later one is refused.
    bool Add(const std::string& name, SheetDrawer drawer);
    SheetDrawer Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, SheetDrawer> drawers_;
};

// A number from the manifest line (key=NUMBER), or `fallback` when the line has none or it is no number.
double NumberParam(const SheetJob& job, const char* key, double fallback);

// Every drawer of the set, registered once.
const ArtRegistry& Drawers();

// The subjects' hooks, one file each.
void RegisterPeopleArt(ArtRegistry& registry);
void RegisterCreatureArt(ArtRegistry& registry);
void RegisterPlaceArt(ArtRegistry& registry);
void RegisterInterfaceArt(ArtRegistry& registry);

} // namespace art
