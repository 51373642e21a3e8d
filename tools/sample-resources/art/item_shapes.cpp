// The draught and the coin, shared by the pick-ups and the icons.
#include "tools/sample-resources/art/item_shapes.h"

#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/creature_parts.h"

namespace art {

void Potion(cairo_t* cr, double w, double h, uint32_t liquid, bool large, bool ornate)
{
    // For a small draught at 64 x 64: cx 32, bottom 56, r 13, so the body's centre is at y 43, the
    // neck's top at 18 and the cork's top at 12. With the large r of 17 those become 39, 10 and 4.
    const double cx = w / 2, bottom = h - 8;
    const double r = large ? 17 : 13;
    const Pt body { cx, bottom - r };
    const Ramp glass = MakeRamp(0xc8e0e8), fill = MakeRamp(liquid);
    // Neck and cork.
    RoundedBox(cr, cx - 5, body.y - r - 12, 10, 16, 2, glass, 1.6);
    RoundedBox(cr, cx - 6, body.y - r - 18, 12, 8, 3, MakeRamp(0xa87848), 1.6);
    Ellipse(cr, body, r, r, 0, glass, 2.0);
    cairo_save(cr);
    // The liquid is clipped 2 inside the glass and filled from 0.35 r above the centre downwards,
    // so the flask reads as partly full; the restore drops the clip before the gloss.
    EllipsePath(cr, body, r - 2, r - 2);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, body.y - r * 0.35, w, h);
    PaintShaded(cr, fill, 0, body, r);
    cairo_restore(cr);
    Gloss(cr, body + Pt { -r * 0.45, -r * 0.45 }, r * 0.28, r * 0.2, 0.9);
    if (ornate) {
        // A golden collar and a star on the glass: the stronger draught.
        RoundedBox(cr, cx - 7, body.y - r - 4, 14, 4, 1.5, MakeRamp(0xe8c040), 1.2);
        EllipsePath(cr, body + Pt { 0, r * 0.3 }, 3.5, 3.5);
        PaintFlat(cr, Hex(0xfff0a0), Hex(0x805010), 1.0);
    }
}

void Coin(cairo_t* cr, double cx, double cy, double r, uint32_t metal)
{
    const Pt c { cx, cy };
    const Ramp m = MakeRamp(metal);
    // Drawn first and 2 lower, this dimmed copy shows only as a rim below the face.
    Ellipse(cr, c + Pt { 0, 2 }, r, r * 0.92, 0, Dimmed(m), 1.6);
    Ellipse(cr, c, r, r * 0.92, 0, m, 1.6);
    Ellipse(cr, c, r * 0.62, r * 0.56, 0, Dimmed(m, 0.9), 1.0);
    Gloss(cr, c + Pt { -r * 0.35, -r * 0.35 }, r * 0.25, r * 0.18, 0.8);
}

} // namespace art
