// The training doll: a straw dummy in a sacking coat, bound to a post on a wooden stand, that
// rocks on its post when struck.
#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/creature_parts.h"
#include "tools/sample-resources/art/enemy_designs.h"

namespace art {
namespace {

    constexpr double kDeg = M_PI / 180.0;
    const Ramp kPost = MakeRamp(0x8a6038);
    const Ramp kRope = MakeRamp(0xc8a868);
    const Ramp kStraw = MakeRamp(0xe0c060);

    // A tuft of straw poking out at `at`, spread about direction deg (0 = right, 90 = up).
    void Tuft(cairo_t* cr, Pt at, double deg, double len, int count, uint64_t seed)
    {
        Rng rng(seed);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int pass = 0; pass < 2; ++pass) {
            Rng r2 = rng;
            for (int i = 0; i < count; ++i) {
                const double a = (deg + r2.Uniform(-28, 28)) * kDeg, l = len * r2.Uniform(0.6, 1.0);
                cairo_move_to(cr, at.x, at.y);
                cairo_line_to(cr, at.x + std::cos(a) * l, at.y - std::sin(a) * l);
            }
            SetColour(cr, pass == 0 ? kStraw.outline : kStraw.light);
            cairo_set_line_width(cr, pass == 0 ? 3.0 : 1.4);
            cairo_stroke(cr);
        }
    }

    // A band of rope round the sacking at height y, w wide.
    void Binding(cairo_t* cr, double y, double w)
    {
        RoundedBox(cr, -w, y - 2.2, 2 * w, 4.4, 2, kRope, 1.2);
        SetColour(cr, kRope.dark);
        cairo_set_line_width(cr, 0.8);
        for (double x = -w + 2; x < w - 1; x += 3) {
            cairo_move_to(cr, x, y + 2);
            cairo_line_to(cr, x + 2, y - 2);
        }
        cairo_stroke(cr);
    }

    struct DollPose {
        double tilt = 0; // degrees about the foot of the post, + leaning forward
        double sway = 0; // the straw's drift
        bool struck = false;
    };

    DollPose DollPoseOf(const CreatureCell& c)
    {
        const int s = c.role.step;
        switch (c.act) {
        case Act::Hurt:
            return { -17, -1, true };
        case Act::Attack:
        case Act::Brace: {
            // Turned to face its trainee, it bobs on the post.
            constexpr std::array<double, 3> bob = { -5, 8, 3 };
            return { bob[size_t(s % 3)], bob[size_t(s % 3)] * 0.3 };
        }
        case Act::Idle:
        case Act::Move:
            break;
        }
        // Standing still; only the straw stirs in the air.
        constexpr std::array<double, 3> drift = { -1, 0, 1 };
        return { drift[size_t(s % 3)] * 0.6, drift[size_t(s % 3)] };
    }

} // namespace

void DrawDoll(const CreatureCell& c)
{
    cairo_t* cr = c.cr;
    const DollPose p = DollPoseOf(c);
    const Ramp sack = MakeRamp(c.v.body);
    const double g = c.ground();
    const double cx = c.w / 2;

    // The stand: two crossed planks on the ground, not moving.
    RoundedBox(cr, cx - 24, g - 7, 48, 7, 2, Dimmed(kPost, 0.85), 1.6);
    RoundedBox(cr, cx - 9, g - 10, 18, 10, 2, kPost, 1.6);

    cairo_save(cr);
    cairo_translate(cr, cx, g - 8);
    cairo_rotate(cr, p.tilt * kDeg);
    // A little under life size, so the tuft on its head stays in the cell when it rocks.
    cairo_scale(cr, 0.9, 0.9);
    // Origin: the foot of the post; up is -y.
    RoundedBox(cr, -3.5, -92, 7, 92, 2, kPost, 1.6);
    // The arms: a bar through the shoulders, straw bursting from the sleeves' ends.
    Tuft(cr, { -31, -68 }, 180 + p.sway * 6, 9, 6, SeedOf("doll-arm", 1));
    Tuft(cr, { 31, -68 }, p.sway * 6, 9, 6, SeedOf("doll-arm", 2));
    Capsule(cr, { -30, -68 }, { 30, -68 }, 5.5, 5.5, Dimmed(sack, 0.9), 1.8);
    for (double x : { -24.0, 24.0 }) {
        RoundedBox(cr, x - 2.2, -73, 4.4, 10, 2, kRope, 1.2);
    }
    // The body: a stuffed sack, bound at the waist, straw spilling from under its hem.
    Tuft(cr, { -8, -26 }, -100 + p.sway * 8, 10, 5, SeedOf("doll-hem", 1));
    Tuft(cr, { 8, -26 }, -80 + p.sway * 8, 10, 5, SeedOf("doll-hem", 2));
    const std::array<Pt, 6> body
        = { { { -17, -28 }, { -20, -52 }, { -15, -76 }, { 15, -76 }, { 20, -52 }, { 17, -28 } } };
    Polygon(cr, body, sack, 2.0, true);
    cairo_save(cr);
    PolygonPath(cr, body, true);
    cairo_clip(cr);
    Stripes(cr, -24, -80, 48, 56, 3.5, 0.8, 90, sack.dark, 0.35);
    Speckle(cr, -24, -80, 48, 56, 10, 0.6, 1.3, sack.dark, 0.6, SeedOf("doll-sack"));
    cairo_restore(cr);
    // The target painted on its chest, and a patch where it has been mended.
    for (int ring = 0; ring < 3; ++ring) {
        EllipsePath(cr, { 2, -58 }, 10.0 - 3.2 * ring, 10.0 - 3.2 * ring);
        PaintFlat(cr, ring % 2 == 0 ? Hex(c.v.accent) : Hex(0xf4ecd8), Hex(0x5a2020), ring == 0 ? 1.4 : 0);
    }
    RoundedBox(cr, -15, -44, 9, 8, 1.5, Dimmed(MakeRamp(0x9a8a60), 0.95), 1.0);
    Binding(cr, -40, 19);

    // The head: a smaller sack tied off at the neck, a tuft on top, a stitched face.
    Binding(cr, -79, 8);
    Tuft(cr, { -2, -104 }, 90 + p.sway * 10, 9, 7, SeedOf("doll-top"));
    const Pt head { 2, -92 };
    Ellipse(cr, head, 13, 13, 0, sack, 2.0);
    SetColour(cr, Hex(0x3a2418));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (p.struck) {
        // Knocked askew: the eyes squeezed, the mouth a wobbly line.
        CreatureEye(cr, head + Pt { 1, -2 }, 2.8, Mood::Hurt, Hex(0));
        CreatureEye(cr, head + Pt { 8, -2 }, 2.6, Mood::Hurt, Hex(0));
        cairo_move_to(cr, head.x, head.y + 6);
        cairo_curve_to(cr, head.x + 2, head.y + 4, head.x + 4, head.y + 8, head.x + 9, head.y + 5);
        cairo_stroke(cr);
    } else {
        for (const double x : { 1.0, 8.0 }) {
            const Pt e = head + Pt { x, -2 };
            cairo_move_to(cr, e.x - 2, e.y - 2);
            cairo_line_to(cr, e.x + 2, e.y + 2);
            cairo_move_to(cr, e.x + 2, e.y - 2);
            cairo_line_to(cr, e.x - 2, e.y + 2);
        }
        for (double x = -1; x <= 9; x += 2.5) {
            cairo_move_to(cr, head.x + x, head.y + 5);
            cairo_line_to(cr, head.x + x + 1, head.y + 7.5);
        }
        cairo_move_to(cr, head.x - 1, head.y + 6.2);
        cairo_line_to(cr, head.x + 10, head.y + 6.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    if (p.struck) {
        // Bits of straw knocked loose, flying back from the blow.
        Rng rng(SeedOf("doll-struck"));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 9; ++i) {
            const Pt a { cx - rng.Uniform(14, 44), g - rng.Uniform(40, 100) };
            const double ang = rng.Uniform(0, M_PI);
            const Pt b = a + Pt { std::cos(ang) * 6, std::sin(ang) * 6 };
            for (int pass = 0; pass < 2; ++pass) {
                cairo_move_to(cr, a.x, a.y);
                cairo_line_to(cr, b.x, b.y);
                SetColour(cr, pass == 0 ? kStraw.outline : kStraw.light);
                cairo_set_line_width(cr, pass == 0 ? 3.0 : 1.4);
                cairo_stroke(cr);
            }
        }
    }
}

} // namespace art
