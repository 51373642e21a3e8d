// The title picture: the game's name lettered large over a view of the first stage's meadow, in
// a gilt frame across the top of the screen. The title scene drops it in last, over the seven
// characters' pictures, so everything below the frame is the key and the characters show there.
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/screen_art.h"

namespace art {
namespace {

    // The frame's outline: a wide panel whose lower edge dips to a point under the name.
    void PanelPath(cairo_t* cr, double x, double y, double w, double h)
    {
        const double r = 18, dip = 26;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x + r, y);
        cairo_line_to(cr, x + w - r, y);
        cairo_arc(cr, x + w - r, y + r, r, -1.5708, 0);
        cairo_line_to(cr, x + w, y + h - dip);
        cairo_curve_to(cr, x + w * 0.75, y + h - dip, x + w * 0.6, y + h, x + w / 2, y + h + dip * 0.6);
        cairo_curve_to(cr, x + w * 0.4, y + h, x + w * 0.25, y + h - dip, x, y + h - dip);
        cairo_line_to(cr, x, y + r);
        cairo_arc(cr, x + r, y + r, r, 3.1416, 4.7124);
        cairo_close_path(cr);
    }

} // namespace

void DrawTitleLogo(ArtSheet& sheet, const SheetJob& /*job*/)
{
    sheet.finish = Finish::Key;
    cairo_t* cr = sheet.cr();
    // Low enough to name the game large, high enough that the back row's heads stand clear of it.
    const double x = 70, y = 14, w = 500, h = 170;
    // The view inside the frame.
    cairo_save(cr);
    PanelPath(cr, x, y, w, h);
    cairo_clip(cr);
    DrawVista(cr, LookOfStage(1), x, y, w, h + 20, 0.6, SeedOf("title-view"));
    // Evening light gathers under the name so the letters stand clear of the scenery.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + h * 0.35, 0, y + h + 20);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.05, 0.15, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.05, 0.15, 0.55);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // The gilt frame: a broad band, a fine inner line.
    const Ramp gold = MakeRamp(Hex(0xD8A83A));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    PanelPath(cr, x - 8, y - 8, w + 16, h + 16);
    PanelPath(cr, x, y, w, h);
    PaintShaded(cr, gold, 2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Jewels at the corners and the point.
    for (const Pt j : { Pt { x - 4, y - 4 }, Pt { x + w + 4, y - 4 } })
        Ellipse(cr, j, 9, 9, 0, MakeRamp(Hex(0x3A7AD8)), 2);
    Ellipse(cr, { x + w / 2, y + h + 22 }, 11, 11, 0, MakeRamp(Hex(0xD83A4A)), 2);
    // The name, large: cream letters, a gold rim and a dark outline, its baseline low in the frame,
    // set by the letters' ink so that each stands the same distance from the next.
    const double size = 92, gap = 8;
    TextStyle rim;
    rim.bold = true;
    rim.size = size;
    rim.fill = Hex(0xC8902A);
    rim.outline = Hex(0x2A1A10);
    rim.outline_width = 5;
    LetterEvenly(cr, { 320 + 2, y + h - 30 + 3 }, "Tessaly", rim, gap, Align::Centre);
    TextStyle face = rim;
    face.fill = Hex(0xFFF4D8);
    face.outline = Hex(0xD8A83A);
    face.outline_width = 1.5;
    LetterEvenly(cr, { 320, y + h - 30 }, "Tessaly", face, gap, Align::Centre);
    // A glint on the first letter.
    SoftGlow(cr, { 190, y + h - 100 }, 14, Hex(0xFFFFFF), 0.9);
}

} // namespace art
