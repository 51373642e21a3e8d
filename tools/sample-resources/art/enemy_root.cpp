// The root: a thorned spike bursting out of cracked ground. Its cells are the stages of the
// thrust, each as tall as the reach the game gives that cell (the hit grows with the cell), so
// a player sees exactly how far up it stabs.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/creature_space.h"
#include "tools/sample-resources/art/enemy_designs.h"

namespace art {

double RootReach(int cell) { return cell <= 1 ? 16.0 : 2.0 * (5.0 * cell + 10.0); }

namespace {

    // Ground torn open round the root: a mound of earth, clods thrown to either side.
    void BrokenGround(cairo_t* cr, double width, int cell, double line, uint64_t seed)
    {
        const Ramp earth = MakeRamp(0x6a4a30);
        EllipsePath(cr, { 0, -2 }, width, 5 + cell * 0.4);
        PaintShaded(cr, earth, line, { 0, -4 }, width);
        Rng rng(seed);
        const int clods = 2 + cell / 2;
        for (int i = 0; i < clods; ++i) {
            const double side = i % 2 == 0 ? -1 : 1;
            const double x = side * (width * 0.55 + rng.Uniform(0, width * 0.6));
            const double y = -rng.Uniform(2, 4 + cell * 3.0);
            const double r = rng.Uniform(1.6, 3.2);
            EllipsePath(cr, { x, y }, r * 1.2, r);
            PaintShaded(cr, earth, line * 0.7, { x, y }, r);
        }
    }

} // namespace

void DrawRoot(const CreatureCell& c)
{
    cairo_t* cr = c.cr;
    const int cell = c.role.step + 1; // the idle row shows cells 1-6 in order
    const double reach = RootReach(cell);
    // The scale thickens the root rather than lengthening it: the reach is the game's.
    const double thick = 9.5 * c.v.scale;
    const CreatureSpace space(cr, c.w / 2, c.ground(), 1.0);
    const double line = space.Line(2.0);
    const Ramp bark = MakeRamp(c.v.body), thorn = MakeRamp(c.v.accent);

    // A gentle S along its length, leaning into the stab.
    auto centre = [&](double t) { return Pt { 3.5 * std::sin(t * 5.0) * t + 2 * t, -t * reach }; };
    auto halfwidth = [&](double t) { return thick * (1.0 - t) + 0.6; };

    // A smaller shoot beside it once it is well up.
    if (cell >= 4) {
        const double side_reach = reach * 0.42;
        const std::array<Pt, 4> shoot = { { { -12, 0 }, { -3, 0 }, { -8, -side_reach * 0.55 }, { -16, -side_reach } } };
        Polygon(cr, shoot, Dimmed(bark), line, true);
    }

    std::vector<Pt> outline;
    constexpr int kSteps = 12;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        outline.push_back(centre(t) + Pt { -halfwidth(t), 0 });
    }
    for (int i = kSteps; i >= 0; --i) {
        const double t = double(i) / kSteps;
        outline.push_back(centre(t) + Pt { halfwidth(t), 0 });
    }
    // Thorns first, so the root's outline closes over their bases.
    const int thorns = std::max(1, int(reach / (c.v.detail >= 1 ? 11 : 16)));
    for (int i = 0; i < thorns; ++i) {
        const double t = (i + 0.6) / (thorns + 0.5);
        const double side = i % 2 == 0 ? 1 : -1;
        const Pt b = centre(t);
        const double hw = halfwidth(t);
        const double len = 4 + thick * 0.5;
        const std::array<Pt, 3> spike = { { b + Pt { side * hw * 0.6, 3 }, b + Pt { side * hw * 0.6, -3 },
            b + Pt { side * (hw + len), -len * 0.9 } } };
        Polygon(cr, spike, thorn, space.Line(1.4));
    }
    PolygonPath(cr, outline, true);
    PaintShaded(cr, bark, line, centre(0.5), thick * 1.4);
    // Bark rings across it.
    cairo_save(cr);
    PolygonPath(cr, outline, true);
    cairo_clip(cr);
    SetColour(cr, bark.dark);
    cairo_set_line_width(cr, space.Line(1.2));
    for (double t = 0.1; t < 0.9; t += 12.0 / std::max(reach, 12.0)) {
        const Pt p = centre(t);
        const double hw = halfwidth(t);
        cairo_move_to(cr, p.x - hw, p.y + 1.5);
        cairo_curve_to(cr, p.x - hw * 0.3, p.y - 1, p.x + hw * 0.3, p.y - 1, p.x + hw, p.y + 1.5);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // The strongest glow at the point.
    if (c.v.detail >= 2) {
        const Pt tip = centre(0.92);
        EllipsePath(cr, tip, 2.4, 3.2);
        PaintFlat(cr, Hex(c.v.accent), thorn.outline, space.Line(1.0));
    }

    BrokenGround(cr, 14 + thick, cell, line, SeedOf("root", uint64_t(c.v.body) * 16 + uint64_t(cell)));
}

} // namespace art
