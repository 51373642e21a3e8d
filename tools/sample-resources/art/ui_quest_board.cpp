// Drawn art of the quest board: the world map the party walks (an island with a region per
// stage, the roads of the board's graph between them) and the party's small walking figures;
// and the characters' full-length pictures on the front end's cards, drawn the same way.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "game/frontend/stage_board_layout.h"
#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/job_looks.h"
#include "tools/sample-resources/art/sordman_look.h"
#include "tools/sample-resources/art/stage_look.h"
#include "tools/sample-resources/art/ui_parts.h"

namespace art {

// Each road is taken only from the lower-numbered stage's list (b > a), so a link listed from both
// ends gives one road, always with from < to. A pair listed twice in the same list is pushed once,
// because the scan finds it already in roads.
std::vector<BoardRoad> BoardRoads()
{
    std::vector<BoardRoad> roads;
    for (int a = 0; a < kBoardStageCount; ++a)
        for (const int8_t b : kBoardStageGraph[static_cast<size_t>(a)])
            if (b > a) {
                // known is true when no equal road is in roads yet, and only then is the road
                // added.
                const bool known = std::none_of(
                    roads.begin(), roads.end(), [&](const BoardRoad& r) { return r.from == a && r.to == b; });
                if (known)
                    roads.push_back({ a, b });
            }
    return roads;
}

namespace {

    constexpr double kPi = 3.14159265358979323846;

    // Turns a stage's integer board position into a point; stage indexes kBoardStagePositions
    // directly, with no check.
    Pt StagePoint(int stage)
    {
        const BoardPoint p = kBoardStagePositions[static_cast<size_t>(stage)];
        return { static_cast<double>(p.x), static_cast<double>(p.y) };
    }

    // A road bends a little to one side, so the map reads as drawn by hand, not ruled.
    Pt RoadBend(const BoardRoad& road)
    {
        const Pt a = StagePoint(road.from), b = StagePoint(road.to);
        const Pt mid = Lerp(a, b, 0.5), d = b - a;
        // side alternates with the parity of from + to, and the bend point sits 12% of the road's
        // length off its middle, along the unit normal. Example: stages at (0, 0) and (100, 0)
        // with an even sum give normal (0, 1) and a bend at (50, 12).
        const double len = std::hypot(d.x, d.y), side = (road.from + road.to) % 2 == 0 ? 1.0 : -1.0;
        return mid + Pt { -d.y / len, d.x / len } * (len * 0.12 * side);
    }

    // Samples the same curve BoardRoadPoint returns, so clearances are measured against the roads
    // as they are drawn.
    Pt OnRoad(const BoardRoad& road, double t) { return BoardRoadPoint(road, t); }

    // The result is approximate. Each road is sampled at 25 points (t = 0, 1/24 … 1) and the
    // distance to the nearest sample is returned, so the true distance can be a little less
    // between samples. With no roads it returns 1e9, which passes any clearance test.
    double DistanceToRoads(Pt p, const std::vector<BoardRoad>& roads)
    {
        double best = 1e9;
        for (const BoardRoad& road : roads)
            for (int i = 0; i <= 24; ++i) {
                const Pt q = OnRoad(road, i / 24.0);
                best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
            }
        return best;
    }

    // The island: a ragged oval about the board, grown wherever a stage would lie too near the
    // sea, so every stage stands on land with room for its region.
    constexpr Pt kIslandCentre { 370, 255 };
    // Starts from the radius at this angle of an ellipse with half-axes 330 and 235 (the polar
    // form of x²/rx² + y²/ry² = 1). It then roughens that radius with noise and pushes it out
    // toward the stages.
    double IslandRadius(double angle)
    {
        const double rx = 330, ry = 235;
        const double c = std::cos(angle), s = std::sin(angle);
        double r = 1.0 / std::sqrt(c * c / (rx * rx) + s * s / (ry * ry));
        // The angle is wrapped into [0, 2π) and scaled by 60 before the noise is sampled, over a
        // span of 2π·60, the value passed last. The radius is then scaled by 0.93 plus a tenth of
        // the noise value.
        r *= 0.93
            + 0.1 * ValueNoise(std::fmod(angle + 2 * kPi, 2 * kPi) * 60, 0, 30, SeedOf("board coast"), 3, 2 * kPi * 60);
        // Each stage makes the coast reach 60 pixels past the stage's distance from the centre, in
        // the stage's own direction, fading as the angle turns away from it.
        for (int stage = 0; stage < kBoardStageCount; ++stage) {
            const Pt d = StagePoint(stage) - kIslandCentre;
            const double reach = std::hypot(d.x, d.y) + 60;
            double gap = std::fabs(std::atan2(d.y, d.x) - angle);
            // Folds the angular difference so that angles on either side of the wrap count as
            // near.
            gap = std::min(gap, 2 * kPi - gap);
            // The weight 1 − 3·gap² is 1 straight toward the stage and falls to 0 at gap ≈ 0.58
            // rad (√(1/3)). At gap 0.3 it is 0.73, so a stage 200 from the centre forces a radius
            // of at least 260 · 0.73 ≈ 190 there. Because of the max, bumps only grow the coast
            // and never shrink it.
            r = std::max(r, reach * std::clamp(1.0 - gap * gap * 3.0, 0.0, 1.0));
        }
        return r;
    }

    // Traces the coast as a closed polygon of 360 points, one per degree, with the radius pushed
    // out by grow pixels. It only builds the path and leaves the fill, clip or stroke to the
    // caller.
    void IslandPath(cairo_t* cr, double grow)
    {
        constexpr int kSteps = 360;
        for (int i = 0; i < kSteps; ++i) {
            const double a = 2 * kPi * i / kSteps;
            const double r = IslandRadius(a) + grow;
            const Pt p = kIslandCentre + Pt { std::cos(a), std::sin(a) } * r;
            if (i == 0)
                cairo_move_to(cr, p.x, p.y);
            else
                cairo_line_to(cr, p.x, p.y);
        }
        cairo_close_path(cr);
    }

    // True when p lies more than margin inside the coast; a negative margin also accepts points up
    // to that far out to sea.
    bool OnIsland(Pt p, double margin)
    {
        const Pt d = p - kIslandCentre;
        return std::hypot(d.x, d.y) + margin < IslandRadius(std::atan2(d.y, d.x));
    }

    void Sea(cairo_t* cr, double left, double top, double w, double h)
    {
        // The water is lightest 200 px around the island's centre and darkens out to a radius of
        // 0.7 of the sheet's larger side.
        cairo_pattern_t* p = cairo_pattern_create_radial(
            kIslandCentre.x, kIslandCentre.y, 200, kIslandCentre.x, kIslandCentre.y, std::max(w, h) * 0.7);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.20, 0.50, 0.70);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.20, 0.40);
        cairo_rectangle(cr, left, top, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The pattern is released once the fill has used it.
        cairo_pattern_destroy(p);
        Noise(cr, left, top, w, h, 40, Hex(0x0A2A50), 0.12, SeedOf("board sea"));
        // Wave marks: small light arcs scattered over the water.
        Rng rng(SeedOf("board waves"));
        cairo_set_line_width(cr, 1.3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // 900 random spots are tried. A spot inland, or within 14 px of the coast, is skipped,
        // which keeps waves out of the area that Land later covers with surf.
        for (int i = 0; i < 900; ++i) {
            const Pt c { rng.Uniform(left, left + w), rng.Uniform(top, top + h) };
            if (OnIsland(c, -14))
                continue;
            cairo_new_path(cr);
            // Two arcs over the upper side (1.15π to 1.85π, which is upward in cairo's y-down
            // space), the second 6.5 px to the right. Cairo joins the first arc's end to the
            // second arc's start, so each mark is stroked as one double crest.
            cairo_arc(cr, c.x - 3, c.y, 3.5, kPi * 1.15, kPi * 1.85);
            cairo_arc(cr, c.x + 3.5, c.y, 3.5, kPi * 1.15, kPi * 1.85);
            SetColour(cr, Hex(0xCFE8F6), 0.45);
            cairo_stroke(cr);
        }
    }

    void Land(cairo_t* cr, double left, double top, double w, double h)
    {
        // Surf, a shallow band, then the land: each the island grown a little more.
        IslandPath(cr, 14);
        SetColour(cr, Hex(0x5FA8C8));
        cairo_fill(cr);
        // The fills go largest first, so each smaller fill leaves a ring of the one beneath it: 8
        // px of surf (14 − 6) and then 6 px of sand.
        IslandPath(cr, 6);
        SetColour(cr, Hex(0xE8DDB0));
        cairo_fill(cr);
        IslandPath(cr, 0);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + h);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.56, 0.68, 0.40);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.46, 0.60, 0.32);
        cairo_set_source(cr, p);
        // fill_preserve keeps the coast path for the clip and the stroke that follow.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_save(cr);
        // With the clip set to the land, only the inner half of the 2 px coast stroke shows, and
        // both noise layers stay on the land. The restore below drops the clip.
        cairo_clip_preserve(cr);
        SetColour(cr, Hex(0x2E3A20), 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        Noise(cr, left, top, w, h, 12, Hex(0x3A5A28), 0.14, SeedOf("board land"));
        Noise(cr, left, top, w, h, 60, Hex(0xC8C080), 0.1, SeedOf("board land light"));
        cairo_restore(cr);
    }

    // A stage's region: its ground colour laid softly over the land about the stage.
    void Region(cairo_t* cr, Pt at, double radius, Rgb colour, double strength)
    {
        // The colour holds strength at the centre, falls to 0.8·strength at 60% of the radius and
        // fades to clear at the rim. Clipping to the coast keeps a region near the shore off the
        // sand and the surf.
        cairo_pattern_t* p = cairo_pattern_create_radial(at.x, at.y, 0, at.x, at.y, radius);
        cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, strength);
        cairo_pattern_add_color_stop_rgba(p, 0.6, colour.r, colour.g, colour.b, strength * 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
        cairo_save(cr);
        IslandPath(cr, 0);
        cairo_clip(cr);
        cairo_arc(cr, at.x, at.y, radius, 0, 2 * kPi);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(p);
    }

    void River(cairo_t* cr)
    {
        // From the snowfield's melt past the canyon to the southern sea.
        const Pt points[] = { { 530, 190 }, { 545, 260 }, { 515, 330 }, { 528, 400 }, { 505, 470 }, { 520, 560 } };
        // Clipped to the island grown by 8, so the river runs across the sand into the surf band
        // but stops before the open sea.
        cairo_save(cr);
        IslandPath(cr, 8);
        cairo_clip(cr);
        // The same points are stroked twice, a wide dark line and then a narrower light one, which
        // leaves a dark bank on each side.
        for (const auto& [width, colour] : { std::pair { 7.0, Hex(0x2A4A60) }, std::pair { 4.5, Hex(0x5AAEE0) } }) {
            cairo_move_to(cr, points[0].x, points[0].y);
            // Each middle point serves as both control points of a curve that ends halfway to the
            // next point, so the line bends smoothly through the midpoints. The final segment runs
            // straight to the last point.
            for (size_t i = 1; i + 1 < std::size(points); ++i) {
                const Pt m = Lerp(points[i], points[i + 1], 0.5);
                cairo_curve_to(cr, points[i].x, points[i].y, points[i].x, points[i].y, m.x, m.y);
            }
            cairo_line_to(cr, points[std::size(points) - 1].x, points[std::size(points) - 1].y);
            cairo_set_line_width(cr, width);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            SetColour(cr, colour);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }

    // Pass 0 strokes every road dark before pass 1 lays any light centre, so where roads meet, no
    // dark edge crosses another road's light centre.
    void Roads(cairo_t* cr, const std::vector<BoardRoad>& roads)
    {
        const int last = kBoardStageCount - 1;
        for (int pass = 0; pass < 2; ++pass)
            for (const BoardRoad& road : roads) {
                const Pt a = StagePoint(road.from), b = StagePoint(road.to), c = RoadBend(road);
                cairo_move_to(cr, a.x, a.y);
                // Control points two thirds of the way from each end toward the bend point make
                // this cubic the same curve as the quadratic in BoardRoadPoint, so points sampled
                // there lie on the drawn road.
                cairo_curve_to(cr, a.x + (c.x - a.x) * 2 / 3, a.y + (c.y - a.y) * 2 / 3, b.x + (c.x - b.x) * 2 / 3,
                    b.y + (c.y - b.y) * 2 / 3, b.x, b.y);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                // The way to the last stage is an old trail, dotted until its quest opens.
                const bool trail = road.to == last || road.from == last;
                if (pass == 0) {
                    cairo_set_line_width(cr, trail ? 4.5 : 7);
                    SetColour(cr, Hex(0x3A2A18), 0.85);
                } else {
                    cairo_set_line_width(cr, trail ? 2.5 : 4);
                    SetColour(cr, trail ? Hex(0xB89870) : Hex(0xE8D4A0));
                }
                if (trail) {
                    const double dash[] = { 5, 5 };
                    cairo_set_dash(cr, dash, 2, 0);
                }
                cairo_stroke(cr);
                // Clears the dash so it does not carry over to the next road.
                cairo_set_dash(cr, nullptr, 0, 0);
            }
    }

    // The map's small pictures, each about a dozen pixels high, lit from the upper left.
    void Tree(cairo_t* cr, Pt at, Rgb leaves)
    {
        // Each picture's at is its foot, and its shapes are drawn upward from there.
        RoundedBox(cr, at.x - 1.2, at.y - 4, 2.4, 5, 1, MakeRamp(0x6A4A2A), 0.8);
        Ellipse(cr, at + Pt { 0, -8 }, 5.5, 6, 0, MakeRamp(leaves), 1);
    }

    void Pine(cairo_t* cr, Pt at, bool snow)
    {
        // A triangle 15 px tall; the snow cap shares its apex and ends in a notch 9.5 px up.
        const Pt points[] = { { at.x, at.y - 15 }, { at.x + 6, at.y - 1 }, { at.x - 6, at.y - 1 } };
        Polygon(cr, points, MakeRamp(0x2E5A40), 1);
        if (snow) {
            const Pt cap[]
                = { { at.x, at.y - 15 }, { at.x + 3, at.y - 8 }, { at.x, at.y - 9.5 }, { at.x - 3, at.y - 8 } };
            Polygon(cr, cap, MakeRamp(0xF4F8FF), 0.8);
        }
    }

    void Mountain(cairo_t* cr, Pt at, double size, Rgb rock, bool snow)
    {
        // The peak is size above at, and the base is 1.8·size wide. The snow cap reaches about
        // 0.4·size below the peak, with a ragged lower edge.
        const Pt points[] = { { at.x, at.y - size }, { at.x + size * 0.9, at.y }, { at.x - size * 0.9, at.y } };
        Polygon(cr, points, MakeRamp(rock), 1.2);
        if (snow) {
            const Pt cap[] = { { at.x, at.y - size }, { at.x + size * 0.33, at.y - size * 0.63 },
                { at.x + size * 0.1, at.y - size * 0.7 }, { at.x - size * 0.12, at.y - size * 0.6 },
                { at.x - size * 0.33, at.y - size * 0.63 } };
            Polygon(cr, cap, MakeRamp(0xF4F8FF), 0.8);
        }
    }

    void Dune(cairo_t* cr, Pt at)
    {
        // A mound 22 px wide and under 8 px high; close_path runs its base back along the ground.
        cairo_move_to(cr, at.x - 11, at.y);
        cairo_curve_to(cr, at.x - 4, at.y - 8, at.x + 2, at.y - 8, at.x + 11, at.y);
        cairo_close_path(cr);
        PaintShaded(cr, MakeRamp(0xE8C478), 1);
    }

    void Cactus(cairo_t* cr, Pt at)
    {
        // A trunk 10 px tall and one arm branching up to the right.
        Capsule(cr, at + Pt { 0, -1 }, at + Pt { 0, -11 }, 2, 2, MakeRamp(0x4A9A4A), 0.8);
        Capsule(cr, at + Pt { 0, -5 }, at + Pt { 4, -9 }, 1.3, 1.3, MakeRamp(0x4A9A4A), 0.8);
    }

    void Column(cairo_t* cr, Pt at, double height)
    {
        RoundedBox(cr, at.x - 2.5, at.y - height, 5, height, 0.8, MakeRamp(0xC8BCA0), 0.9);
        RoundedBox(cr, at.x - 3.5, at.y - 2, 7, 2.5, 0.5, MakeRamp(0xA89C80), 0.8);
    }

    void Rock(cairo_t* cr, Pt at, Rgb tone) { Ellipse(cr, at + Pt { 0, -3 }, 5, 3.5, 0, MakeRamp(tone), 1); }

    void Bush(cairo_t* cr, Pt at, Rng& rng)
    {
        Ellipse(cr, at + Pt { 0, -3 }, 4.5, 3.5, 0, MakeRamp(0x5AA040), 0.9);
        const uint32_t flowers[] = { 0xF4E04A, 0xF0F0F0, 0xE86A8A };
        // The flower's place and colour come from the caller's rng, so every bush advances that
        // shared sequence, and the flowers depend on the order in which bushes are drawn.
        Ellipse(cr, at + Pt { rng.Uniform(-2, 2), -4.5 }, 1.2, 1.2, 0, MakeRamp(flowers[rng.Int(0, 2)]), 0);
    }

    void House(cairo_t* cr, Pt at, Rgb roof)
    {
        // The body is 10 by 7, the roof overhangs it by 2 px on each side, and a dark door 4 px
        // high sits at its foot.
        RoundedBox(cr, at.x - 5, at.y - 7, 10, 7, 0.5, MakeRamp(0xE8D8B8), 0.9);
        const Pt top[] = { { at.x - 7, at.y - 6.5 }, { at.x, at.y - 13 }, { at.x + 7, at.y - 6.5 } };
        Polygon(cr, top, MakeRamp(roof), 0.9);
        cairo_rectangle(cr, at.x - 1.2, at.y - 4, 2.4, 4);
        SetColour(cr, Hex(0x4A3020));
        cairo_fill(cr);
    }

    void Tower(cairo_t* cr, Pt at, double w, double h)
    {
        // Three merlons spaced w/2.5 apart along the top, and a lit window 0.65 of the way up.
        RoundedBox(cr, at.x - w / 2, at.y - h, w, h, 0.5, MakeRamp(0x4A4458), 1.1);
        for (int k = 0; k < 3; ++k)
            RoundedBox(cr, at.x - w / 2 + k * w / 2.5, at.y - h - 3, w / 4, 3.5, 0.3, MakeRamp(0x4A4458), 0.9);
        cairo_rectangle(cr, at.x - 1, at.y - h * 0.65, 2, 3);
        SetColour(cr, Hex(0xFF5A3A));
        cairo_fill(cr);
    }

    // The town: a walled ring of houses around the square where the party stands.
    void Town(cairo_t* cr, Pt at)
    {
        // A translucent paved disc, then the wall. The same circle is stroked 3.5 px dark and
        // then, through stroke_preserve, 2 px light, which leaves a dark edge on either side.
        cairo_arc(cr, at.x, at.y - 2, 27, 0, 2 * kPi);
        SetColour(cr, Hex(0xC8B080), 0.55);
        cairo_fill(cr);
        cairo_arc(cr, at.x, at.y - 2, 27, 0, 2 * kPi);
        cairo_set_line_width(cr, 3.5);
        SetColour(cr, Hex(0x4A3A2A));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 2);
        SetColour(cr, Hex(0xB8A080));
        cairo_stroke(cr);
        // houses and roofs pair by index and must stay the same length, since the loop takes its
        // count from houses.
        const Pt houses[] = { { -15, -8 }, { 0, -16 }, { 15, -8 }, { -18, 8 }, { 18, 8 }, { -8, 20 }, { 8, 20 } };
        const uint32_t roofs[] = { 0xC8443A, 0x3A6AC8, 0xC8443A, 0xD88A3A, 0xC8443A, 0x3A6AC8, 0xD88A3A };
        for (size_t i = 0; i < std::size(houses); ++i)
            House(cr, at + houses[i], Hex(roofs[i]));
    }

    void Castle(cairo_t* cr, Pt at)
    {
        // The glow goes down first so the towers cover it. The tall middle tower is drawn after
        // the side towers so it stands in front of them, and the wall box is drawn last.
        SoftGlow(cr, at + Pt { 0, -18 }, 40, Hex(0xE83A3A), 0.35);
        Tower(cr, at + Pt { -16, -12 }, 8, 20);
        Tower(cr, at + Pt { 16, -12 }, 8, 20);
        Tower(cr, at + Pt { 0, -14 }, 12, 30);
        RoundedBox(cr, at.x - 14, at.y - 22, 28, 10, 0.5, MakeRamp(0x3A3448), 1.1);
    }

    void Compass(cairo_t* cr, Pt at)
    {
        cairo_arc(cr, at.x, at.y, 24, 0, 2 * kPi);
        SetColour(cr, Hex(0xE8DDB0), 0.85);
        cairo_fill_preserve(cr);
        SetColour(cr, Hex(0x3A2A18));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        for (int k = 0; k < 4; ++k) {
            // k = 0 points up (−π/2 in y-down space) and gets the red point; the other three
            // follow clockwise at quarter turns.
            const double a = k * kPi / 2 - kPi / 2;
            const Pt tip = at + Pt { std::cos(a), std::sin(a) } * 21;
            // The two base corners sit 5 px out, at right angles to the point's direction.
            const Pt l = at + Pt { std::cos(a + 0.5 * kPi), std::sin(a + 0.5 * kPi) } * 5;
            const Pt r = at + Pt { std::cos(a - 0.5 * kPi), std::sin(a - 0.5 * kPi) } * 5;
            const Pt points[] = { tip, l, r };
            Polygon(cr, points, MakeRamp(k == 0 ? 0xC83A2A : 0x6A5A40), 1);
        }
        TextStyle style = MenuStyle(11, false);
        style.outline_width = 2;
        Letter(cr, { at.x, at.y - 26 }, "N", style, Align::Centre);
    }

    // Stage 0 marks the mountains of the ranges between regions, which DrawQuestMap draws itself;
    // kind picks a variant among a stage's pictures.
    struct Decor {
        Pt at;
        int stage;
        int kind;
    };

    // Scatters a stage's pictures about it, clear of its marker, the roads and the sea.
    void Scatter(
        std::vector<Decor>& out, int stage, int count, double inner, double outer, const std::vector<BoardRoad>& roads)
    {
        // The seed depends only on the stage, so each stage's scatter is the same on every run and
        // does not depend on the other stages.
        Rng rng(SeedOf("board decor", static_cast<uint64_t>(stage)));
        const Pt centre = StagePoint(stage);
        // Gives up after count·20 tries, so a crowded stage can get fewer than count pictures.
        for (int tries = 0, placed = 0; placed < count && tries < count * 20; ++tries) {
            // The square root of a uniform draw between inner² and outer² spreads the spots evenly
            // over the ring's area instead of bunching them near the inner edge. The vertical
            // offset is then squashed to 0.75 for an oval.
            const double a = rng.Uniform(0, 2 * kPi), r = std::sqrt(rng.Uniform(inner * inner, outer * outer));
            const Pt p = centre + Pt { std::cos(a) * r, std::sin(a) * r * 0.75 };
            // A spot must lie 10 px inside the coast and more than 9 px from every road sample. It
            // must also clear every stage point, with the spot taken 4 px lower: 34 px for stage 0
            // (the town's wall has a 27 px radius) and 21 px for the rest.
            bool clear = OnIsland(p, 10) && DistanceToRoads(p, roads) > 9;
            for (int other = 0; other < kBoardStageCount && clear; ++other) {
                const Pt o = StagePoint(other);
                clear = std::hypot(p.x - o.x, p.y + 4 - o.y) > (other == 0 ? 34 : 21);
            }
            if (!clear)
                continue;
            out.push_back({ p, stage, rng.Int(0, 3) });
            ++placed;
        }
    }

    void DrawDecor(cairo_t* cr, const Decor& d, Rng& rng)
    {
        const StageLook& look = LookOfStage(d.stage);
        // Stage 0, and any stage outside 1-8, draws nothing here. Stage 4's hills take that
        // stage's near colour.
        switch (d.stage) {
        case 1:
            if (d.kind == 0)
                Tree(cr, d.at, Hex(0x4A9A3A));
            else
                Bush(cr, d.at, rng);
            break;
        case 2:
            Tree(cr, d.at, d.kind % 2 == 0 ? Hex(0x2E6A30) : Hex(0x3A7A2A));
            break;
        case 3:
            Rock(cr, d.at, d.kind == 0 ? Hex(0x8A6A56) : Hex(0xA87A5A));
            break;
        case 4:
            Mountain(cr, d.at, 14 + d.kind * 3, look.near, false);
            break;
        case 5:
            if (d.kind == 0)
                Cactus(cr, d.at);
            else
                Dune(cr, d.at);
            break;
        case 6:
            Pine(cr, d.at, true);
            break;
        case 7:
            Column(cr, d.at, 6 + d.kind * 3);
            break;
        case 8:
            Mountain(cr, d.at, 12 + d.kind * 2, Hex(0x3A3040), false);
            break;
        default:
            break;
        }
    }

    // art=quest-map: the board's world map, twice the screen each way, drawn in screen pixels
    // about its middle (where the board shows it at zoom 1).
    void DrawQuestMap(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        sheet.finish = Finish::Opaque;
        cairo_t* cr = sheet.cr();
        cairo_save(cr);
        // Everything is drawn in screen coordinates: the translation puts the screen point of the
        // map's top-left at the sheet's origin, and the restore at the end undoes it.
        cairo_translate(cr, -kBoardMapLeft, -kBoardMapTop);
        // left and top are the screen coordinates of the sheet's corner, so the sea, land and
        // noise fills cover exactly the sheet.
        const double left = kBoardMapLeft, top = kBoardMapTop, w = sheet.width(), h = sheet.height();
        const std::vector<BoardRoad> roads = BoardRoads();

        Sea(cr, left, top, w, h);
        Land(cr, left, top, w, h);
        // Mountain ranges between the regions, part of the land rather than of a stage.
        Rng ridge(SeedOf("board ranges"));
        std::vector<Decor> decor;
        // Up to seven mountains are placed around each of four centres. Each is kept only if it
        // lies 12 px inside the coast and more than 12 px from the roads; rejected draws are not
        // retried.
        const Pt ranges[] = { { 215, 300 }, { 300, 200 }, { 560, 140 }, { 150, 300 } };
        for (const Pt& r : ranges)
            for (int i = 0; i < 7; ++i) {
                const Pt p = r + Pt { ridge.Uniform(-40, 40), ridge.Uniform(-18, 18) };
                if (OnIsland(p, 12) && DistanceToRoads(p, roads) > 12)
                    decor.push_back({ p, 0, ridge.Int(0, 3) });
            }

        // The region radii here, and the picture counts below, are indexed by stage.
        const double radii[] = { 40, 58, 56, 52, 56, 80, 50, 52, 54 };
        for (int stage = 0; stage < kBoardStageCount; ++stage) {
            const StageLook& look = LookOfStage(stage);
            // Stage 6 gets a near-white tone and stage 3 a fixed brown in place of their ground
            // colours; stage 8's region is laid on stronger.
            const Rgb tone = stage == 6 ? Hex(0xF2F6FA) : stage == 3 ? Hex(0xB08A64) : look.ground;
            Region(cr, StagePoint(stage), radii[stage], tone, stage == 8 ? 0.95 : 0.8);
        }
        // The river and the roads go over the regions and under every picture.
        River(cr);
        Roads(cr, roads);
        const int counts[] = { 0, 10, 22, 8, 9, 16, 14, 9, 8 };
        // Stage 0 gets no scatter: its count is 0 and the loop starts at 1. Pictures stay between
        // 18 px and 85% of the region's radius from the stage.
        for (int stage = 1; stage < kBoardStageCount; ++stage)
            Scatter(decor, stage, counts[stage], 18, radii[stage] * 0.85, roads);
        // Pictures are drawn from top to bottom, so lower ones overlap those behind them.
        // stable_sort keeps pictures with equal y in insertion order, so the result is the same on
        // every run.
        std::stable_sort(decor.begin(), decor.end(), [](const Decor& a, const Decor& b) { return a.at.y < b.at.y; });
        // Bushes take their flowers from this separate rng, in the sorted draw order.
        Rng flowers(SeedOf("board flowers"));
        for (const Decor& d : decor) {
            // Range mountains are grey, and snow-capped when kind is 2 or more.
            if (d.stage == 0)
                Mountain(cr, d.at, 13 + d.kind * 3, Hex(0x7A7A8A), d.kind >= 2);
            else
                DrawDecor(cr, d, flowers);
        }
        // The landmarks: the town the party sets out from, the cave's mouth, the fortress.
        Town(cr, StagePoint(0));
        const Pt cave = StagePoint(4);
        // The cave is a mountain raised 14 px, with a dark ellipse for its mouth.
        Mountain(cr, cave + Pt { 0, -14 }, 22, LookOfStage(4).near, false);
        Ellipse(cr, cave + Pt { 0, -20 }, 4.5, 5, 0, MakeRamp(0x14101C), 0.8);
        // The castle and the compass come after all the pictures, so nothing covers them.
        Castle(cr, StagePoint(8) + Pt { 0, -18 });
        Compass(cr, { 590, 440 });
        cairo_restore(cr);
    }

    struct JobFigure {
        Look (*look)();
        // A pose function can return no pose for a role; the callers then fall back to a default
        // Pose.
        std::optional<Pose> (*pose)(const CellRole& role);
    };
    // The jobs in the game's order (the rows of the face and figure sheets).
    const std::array<JobFigure, 7> kJobFigures = { { { SordmanLook, SordmanPose }, { AcolyteLook, AcolytePose },
        { ThiefLook, ThiefPose }, { ArcherLook, ArcherPose }, { MerchantLook, MerchantPose },
        { MagicianLook, MagicianPose }, { NoviceLook, NovicePose } } };

    // Draws a figure small, on a surface of its own, then stamps a dark rim around it: at this
    // size the figure's own outline is thinner than a pixel and the figure would melt into the
    // ground it stands on.
    void OutlinedFigure(
        cairo_t* cr, double w, double h, const Look& look, const Pose& pose, double scale, double centre, double ground)
    {
        // The scratch surface has the cell's size, so cr's origin must be at the cell's top-left
        // for the rim and the figure to line up.
        cairo_surface_t* figure
            = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
        cairo_t* fc = cairo_create(figure);
        // centre and ground place the figure's origin, and the scale shrinks its drawing units to
        // cell pixels.
        cairo_translate(fc, centre, ground);
        cairo_scale(fc, scale, scale);
        DrawFigure(fc, look, pose, 0, 0);
        cairo_destroy(fc);
        SetColour(cr, Hex(0x10101C));
        // Masking the dark colour through the figure's alpha at the eight one-pixel offsets paints
        // a 1 px rim wherever the figure is. The figure itself is then painted over the middle.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    cairo_mask_surface(cr, figure, dx, dy);
        cairo_set_source_surface(cr, figure, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(figure);
    }

    // art=board-walkers: the party on the board, a row per job and a column per step of the
    // walk, small, so they read over the map.
    void DrawBoardWalkers(ArtSheet& sheet, const SheetJob& /*job*/)
    {
        const double w = sheet.cell_w(), h = sheet.cell_h();
        // 132 units of the figure's space map onto the cell's height, and the feet stand 3 px
        // above the cell's bottom. For example, a cell 66 px high draws at scale 0.5 with the
        // ground at 63.
        const double scale = h / 132.0, ground = h - 3;
        // Only min(7, rows) jobs are drawn; jobs beyond the sheet's rows, and rows beyond the
        // seven jobs, are skipped.
        for (uint32_t job = 0; job < kJobFigures.size() && job < sheet.rows(); ++job) {
            const Look look = kJobFigures[job].look();
            for (uint32_t step = 0; step < sheet.cols(); ++step) {
                CellRole role;
                role.row = kRowWalk;
                role.step = static_cast<int>(step);
                role.steps = static_cast<int>(sheet.cols());
                // When a job's pose function has no pose for this step, the figure is drawn in the
                // default Pose.
                const Pose pose = kJobFigures[job].pose(role).value_or(Pose {});
                // Cells are numbered row by row: job 2, step 1 on a sheet of 4 columns is cell 9.
                sheet.DrawCell(job * sheet.cols() + step, [&](cairo_t* cr) {
                    // The shadow is drawn first so the rim and the figure stand on it.
                    SoftShadow(cr, { w / 2, ground }, 9, 3, 0.7);
                    OutlinedFigure(cr, w, h, look, pose, scale, w / 2, ground);
                });
            }
        }
    }

} // namespace

Pt BoardRoadPoint(const BoardRoad& road, double t)
{
    const Pt a = StagePoint(road.from), b = StagePoint(road.to), c = RoadBend(road);
    // A quadratic Bézier built by repeated interpolation: t = 0 gives the from stage and t = 1 the
    // to stage. Example: stages at (0, 0) and (100, 0) with the bend at (50, 12) give (50, 6) at t
    // = 0.5, halfway between the chord and the bend.
    return Lerp(Lerp(a, c, t), Lerp(c, b, t), t);
}

void RegisterQuestBoardArt(ArtRegistry& registry)
{
    // The names are the art= keys that the drawers' comments use.
    registry.Add("quest-map", DrawQuestMap);
    registry.Add("board-walkers", DrawBoardWalkers);
}

} // namespace art
