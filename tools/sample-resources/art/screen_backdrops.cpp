// The ending's pictures and the conversations' backdrops: views of the places the party passes,
// and the guild hall where the requests are given.
#include <array>
#include <cstdlib>
#include <string>

#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/screen_art.h"

namespace art {
namespace {

    // The number in a picture's name ("BG03.png" -> 3, "Ending01.png" -> 1); -1 when it has none.
    int NumberOfPicture(const SheetJob& job)
    {
        if (auto n = job.entry.param("index"))
            return std::atoi(n->c_str());
        const std::string& path = job.entry.path;
        const size_t dot = path.rfind('.');
        size_t at = dot;
        while (at > 0 && path[at - 1] >= '0' && path[at - 1] <= '9')
            --at;
        return at == dot ? -1 : std::atoi(path.substr(at, dot - at).c_str());
    }

    // A gilt frame around a picture that sits on the black of a scene.
    void GiltFrame(cairo_t* cr, double x, double y, double w, double h)
    {
        const Ramp gold = MakeRamp(Hex(0xC89A3A));
        cairo_rectangle(cr, x - 7, y - 7, w + 14, h + 14);
        cairo_rectangle(cr, x, y + h, w, -h);
        PaintShaded(cr, gold, 1.5);
        SetColour(cr, gold.outline);
        cairo_set_line_width(cr, 1.5);
        cairo_rectangle(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5);
        cairo_stroke(cr);
    }

    // The same place at another hour: the sky's colours and the stars changed, the rest kept.
    StageLook AtHour(StageLook look, uint32_t sky_top, uint32_t sky_low, bool stars)
    {
        look.sky_top = Hex(sky_top);
        look.sky_low = Hex(sky_low);
        look.stars = stars;
        if (stars) {
            look.accent = Hex(0xF4F0D8); // the moon
            look.cloud = Mix(look.cloud, look.sky_low, 0.7);
            look.ground = Shade(look.ground, 0.55);
            look.ground_dark = Shade(look.ground_dark, 0.5);
            look.path = Shade(look.path, 0.55);
            look.near = Shade(look.near, 0.6);
            look.far = Mix(look.far, Hex(0x1A2040), 0.5);
        }
        return look;
    }

    // The town seen whole rather than as the street behind the field: warm walls and grass
    // around the square, not the grey of the back loop's far roofs.
    StageLook TownView()
    {
        StageLook look = LookOfStage(0);
        look.near = Hex(0xA88A6A);
        look.ground = Mix(look.ground, Hex(0x7DBA4E), 0.55);
        look.ground_dark = Mix(look.ground_dark, Hex(0x5A9A3A), 0.55);
        return look;
    }

    // One of the party seen from behind at a distance: a silhouette lit along its left side by
    // the low sun, with what it carries (a sword, a staff, a bow, a pointed hat).
    void Walker(cairo_t* cr, Pt foot, double h, int kind, Rgb rim)
    {
        const Ramp dark = MakeRamp(Hex(0x2A2430));
        SoftShadow(cr, { foot.x + h * 0.3, foot.y }, h * 0.45, h * 0.08, 0.5);
        Capsule(cr, { foot.x - h * 0.08, foot.y - h * 0.02 }, { foot.x - h * 0.06, foot.y - h * 0.4 }, h * 0.06,
            h * 0.07, dark, 1);
        Capsule(
            cr, { foot.x + h * 0.08, foot.y }, { foot.x + h * 0.06, foot.y - h * 0.4 }, h * 0.06, h * 0.07, dark, 1);
        Capsule(cr, { foot.x, foot.y - h * 0.42 }, { foot.x, foot.y - h * 0.72 }, h * 0.15, h * 0.13, dark, 1);
        Ellipse(cr, { foot.x, foot.y - h * 0.86 }, h * 0.11, h * 0.12, 0, dark, 1);
        SetColour(cr, rim, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, foot.x - h * 0.14, foot.y - h * 0.7);
        cairo_line_to(cr, foot.x - h * 0.14, foot.y - h * 0.45);
        cairo_stroke(cr);
        switch (kind) {
        case 0: // a sword across the back
            Capsule(cr, { foot.x - h * 0.2, foot.y - h * 0.45 }, { foot.x + h * 0.2, foot.y - h * 0.85 }, 2, 2,
                MakeRamp(Hex(0x8A8A98)), 1);
            break;
        case 1: // a staff
            Capsule(cr, { foot.x + h * 0.2, foot.y - h * 0.02 }, { foot.x + h * 0.2, foot.y - h * 1.05 }, 1.8, 1.8,
                MakeRamp(Hex(0x6A4A2A)), 1);
            Ellipse(cr, { foot.x + h * 0.2, foot.y - h * 1.08 }, 3.5, 3.5, 0, MakeRamp(Hex(0x6AC8FF)), 1);
            break;
        case 2: // a bow
            ArcBand(
                cr, { foot.x - h * 0.05, foot.y - h * 0.6 }, h * 0.3, 250, 360 + 20, 2.5, MakeRamp(Hex(0x7A5A3A)), 1);
            break;
        default: { // a pointed hat
            const Pt hat[3] = { { foot.x - h * 0.16, foot.y - h * 0.92 }, { foot.x + h * 0.05, foot.y - h * 1.22 },
                { foot.x + h * 0.16, foot.y - h * 0.92 } };
            Polygon(cr, hat, dark, 1);
            break;
        }
        }
    }

} // namespace

// The staff roll's backdrops: BGnn is the view of stage nn + 1, in the order the party travelled.
// The scene draws them at (50, 100) with the roll's lines from x 350, so the view is a framed
// square on the left and the rest of the picture is the key (the scene's black shows through).
void DrawEndingBackdrop(ArtSheet& sheet, const SheetJob& job)
{
    sheet.finish = Finish::Key;
    const int n = NumberOfPicture(job);
    const int stage = n < 0 ? 1 : n % 8 + 1;
    cairo_t* cr = sheet.cr();
    DrawVista(cr, LookOfStage(stage), 8, 8, 264, 264, 0.55, SeedOf("ending-place", static_cast<uint64_t>(stage)));
    GiltFrame(cr, 8, 8, 264, 264);
}

// The final picture: the party walking the road back into town at sunset, the journey done for
// now. Drawn at
// (50, 100) with "To Be Continue" lettered by the scene under its lower right corner.
void DrawEndingFinal(ArtSheet& sheet, const SheetJob& /*job*/)
{
    sheet.finish = Finish::Key;
    cairo_t* cr = sheet.cr();
    const StageLook dusk = AtHour(TownView(), 0x3A3A8A, 0xF8A868, false);
    DrawVista(cr, dusk, 8, 8, 524, 320, 0.5, SeedOf("ending-final"));
    // The party on the road out of town, walking on towards what comes next.
    const std::array<Pt, 4> feet = { { { 196, 282 }, { 226, 276 }, { 252, 286 }, { 280, 279 } } };
    for (size_t i = 0; i < feet.size(); ++i)
        Walker(cr, feet[i], 46, static_cast<int>(i), dusk.sky_low);
    GiltFrame(cr, 8, 8, 524, 320);
}

// The conversations' backdrops, by the scripts that name them: BG00 the town from the road (the
// prologue), BG01 the guild hall (a request), BG02 the quest board (a stage's explanation), BG07
// the town at dawn (the all-clear); BG03-BG06 are spares for scripts to come: the town at dusk,
// the hall at night, the road at night, the forest path.
void DrawMessageBackdrop(ArtSheet& sheet, const SheetJob& job)
{
    sheet.finish = Finish::Opaque;
    cairo_t* cr = sheet.cr();
    const double w = sheet.width(), h = sheet.height();
    const int n = NumberOfPicture(job);
    const uint64_t seed = SeedOf("message-backdrop", static_cast<uint64_t>(n < 0 ? 0 : n));
    switch (n) {
    case 1:
        DrawHallRoom(cr, LookOfStage(1), w, h, h * 0.62, false, true, seed);
        break;
    case 2:
        DrawQuestBoard(cr, w, h, seed);
        break;
    case 3:
        DrawVista(cr, AtHour(TownView(), 0x4A3A7A, 0xF89A6A, false), 0, 0, w, h, 0.5, seed);
        break;
    case 4:
        DrawHallRoom(cr, AtHour(LookOfStage(1), 0x0A1030, 0x2A3A6A, true), w, h, h * 0.62, true, true, seed);
        break;
    case 5:
        DrawVista(cr, AtHour(LookOfStage(1), 0x0A1030, 0x2A3A6A, true), 0, 0, w, h, 0.5, seed);
        break;
    case 6:
        DrawVista(cr, LookOfStage(2), 0, 0, w, h, 0.5, seed);
        break;
    case 7:
        DrawVista(cr, AtHour(TownView(), 0x5A78C8, 0xFFD8A0, false), 0, 0, w, h, 0.5, seed);
        break;
    default:
        DrawVista(cr, TownView(), 0, 0, w, h, 0.5, seed);
        break;
    }
}

} // namespace art
