/*
 * Draws faces that show a feeling in a head's own frame, with every position and size taken as a
 * fraction of look.head_r so the face scales with the head. DrawExpression always paints the ear
 * first, then picks a fixed recipe of eye, brow and mouth helpers, plus extra marks (blush, sweat,
 * tears, shadow veil) for some expressions. FaceHook wraps one expression as a part hook that
 * ignores the pose. SpeakerFaceOf turns a script word into an expression and arm gesture by
 * searching a fixed table.
 */
#include "tools/sample-resources/art/portrait_face.h"

#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_shapes.h"

namespace art {
namespace {

    const Rgb kWhite = Hex(0xFFFFFF);
    const Rgb kMouth = Hex(0x7A2A2A);
    const Rgb kTear = Hex(0x8CCBF0);

    // Where the visible eye sits: near the front of the head, a little above the middle.
    struct EyeAt {
        double x, y, rx, ry;
    };
    // The visible eye's centre and radii. For head_r 20: centre (10, 0.4), half-width 3.4,
    // half-height 5.
    EyeAt Eye(double r) { return { r * 0.5, r * 0.02, r * 0.17, r * 0.25 }; }

    // Strokes and uses up whatever path the caller has just built, with round caps.
    void Stroke(cairo_t* cr, Rgb colour, double width)
    {
        SetColour(cr, colour);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }

    // An open eye: the white, the iris in the look's eye colour, a glint (none in a dark look).
    // lid: 0 wide open .. 1 shut, the upper lid coming down; slant tilts the lid's front end down.
    void OpenEye(cairo_t* cr, const Look& look, double lid, double slant, bool glint)
    {
        const EyeAt e = Eye(look.head_r);
        // The clip to the eye ellipse keeps the iris, pupil, glint and lid skin inside the white.
        // The restore further down drops the clip so that the outline is stroked unclipped.
        // clip_preserve keeps the ellipse path for the white fill.
        cairo_save(cr);
        EllipsePath(cr, { e.x, e.y }, e.rx, e.ry);
        cairo_clip_preserve(cr);
        SetColour(cr, kWhite);
        cairo_fill(cr);
        EllipsePath(cr, { e.x + e.rx * 0.3, e.y + e.ry * 0.15 }, e.rx * 0.7, e.ry * 0.78);
        PaintShaded(cr, look.eye, 0);
        SetColour(cr, Shade(look.eye.outline, 0.6));
        cairo_arc(cr, e.x + e.rx * 0.4, e.y + e.ry * 0.2, e.rx * 0.32, 0, 2 * M_PI);
        cairo_fill(cr);
        if (glint) {
            SetColour(cr, kWhite);
            cairo_arc(cr, e.x + e.rx * 0.05, e.y - e.ry * 0.3, e.rx * 0.28, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // The upper lid: skin from above down to its line.
        const double top = e.y - e.ry, line = top + 2 * e.ry * lid;
        if (lid > 0) {
            cairo_move_to(cr, e.x - e.rx * 1.2, top - 2);
            cairo_line_to(cr, e.x + e.rx * 1.2, top - 2);
            cairo_line_to(cr, e.x + e.rx * 1.2, line + slant);
            cairo_line_to(cr, e.x - e.rx * 1.2, line - slant);
            cairo_close_path(cr);
            SetColour(cr, look.skin.mid);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        // The outline, heavier along the upper lid (lashes).
        EllipsePath(cr, { e.x, e.y }, e.rx, e.ry);
        Stroke(cr, look.eye.outline, 0.6);
        // The lash curve follows the lid line. With no lid (line equals top) it starts 0.35 ry
        // lower and its control points rise 0.5 ry, so it hugs the top of the open eye instead.
        cairo_move_to(cr, e.x - e.rx * 1.05, line - slant + (lid > 0 ? 0 : e.ry * 0.35));
        cairo_curve_to(cr, e.x - e.rx * 0.4, line - slant - e.ry * (lid > 0 ? 0.05 : 0.5), e.x + e.rx * 0.5,
            line + slant - e.ry * (lid > 0 ? 0.05 : 0.5), e.x + e.rx * 1.25, line + slant + e.ry * 0.1);
        Stroke(cr, look.eye.outline, 1.0);
    }

    // A shut eye: a curve bowing down (at rest) or up (laughing).
    void ShutEye(cairo_t* cr, const Look& look, bool laughing)
    {
        const EyeAt e = Eye(look.head_r);
        // Cairo's y grows downward, so a negative bow lifts the middle of the curve into a
        // laughing arc. A positive bow sags it into a resting shut eye.
        const double bow = laughing ? -e.ry * 0.9 : e.ry * 0.7;
        cairo_move_to(cr, e.x - e.rx * 1.1, e.y + e.ry * 0.1);
        cairo_curve_to(cr, e.x - e.rx * 0.4, e.y + bow, e.x + e.rx * 0.5, e.y + bow, e.x + e.rx * 1.2, e.y);
        Stroke(cr, look.eye.outline, 1.0);
    }

    // A brow over the eye: lift raises it, knit brings the front end down (anger) or up (worry).
    void Brow(cairo_t* cr, const Look& look, double lift, double knit)
    {
        const double r = look.head_r;
        // Lift is in head radii and a positive value raises the brow. Knit shifts the back end by
        // 0.04 r and the front end by 0.12 r per unit. Example: r 20 and knit 1.4 (Angry) put the
        // front end 3.36 lower.
        const double y = -r * 0.32 - lift * r;
        cairo_move_to(cr, r * 0.28, y + knit * r * 0.04);
        cairo_curve_to(
            cr, r * 0.42, y - r * 0.06, r * 0.58, y - r * 0.05 + knit * r * 0.06, r * 0.74, y + knit * r * 0.12);
        Stroke(cr, look.hair.outline, r * 0.09);
    }

    void MouthLine(cairo_t* cr, const Look& look, double curve)
    {
        const double r = look.head_r;
        // A positive curve raises the corners and lowers the middle controls into a smile; a
        // negative one turns it into a frown.
        cairo_move_to(cr, r * 0.38, r * 0.58 - curve * r * 0.06);
        cairo_curve_to(cr, r * 0.46, r * 0.58 + curve * r * 0.12, r * 0.56, r * 0.58 + curve * r * 0.1, r * 0.64,
            r * 0.55 - curve * r * 0.06);
        Stroke(cr, look.skin.outline, 0.8);
    }

    void OpenMouth(cairo_t* cr, const Look& look, double w, double h, double drop)
    {
        const double r = look.head_r;
        // drop moves the mouth's centre down in head radii; w and h are the radii as fractions of
        // r.
        EllipsePath(cr, { r * 0.52, r * (0.6 + drop) }, r * w, r * h, -6);
        PaintFlat(cr, kMouth, look.skin.outline, 0.7);
    }

    void Teeth(cairo_t* cr, const Look& look)
    {
        const double r = look.head_r;
        RoundedBoxPath(cr, r * 0.36, r * 0.5, r * 0.3, r * 0.16, r * 0.04);
        PaintFlat(cr, kWhite, look.skin.outline, 0.7);
        // Two upright lines split the teeth block into three.
        for (double x : { 0.46, 0.56 }) {
            cairo_move_to(cr, r * x, r * 0.5);
            cairo_line_to(cr, r * x, r * 0.66);
        }
        Stroke(cr, look.skin.outline, 0.4);
    }

    void Blush(cairo_t* cr, const Look& look)
    {
        const double r = look.head_r;
        // Translucent red, so the skin shading shows through the cheek.
        SetColour(cr, Hex(0xF07070), 0.35);
        EllipsePath(cr, { r * 0.42, r * 0.36 }, r * 0.16, r * 0.08);
        cairo_fill(cr);
    }

    void SweatDrop(cairo_t* cr, const Look& look)
    {
        const double r = look.head_r;
        const std::array<Pt, 3> drop
            = { { { r * 0.98, -r * 0.78 }, { r * 0.84, -r * 0.36 }, { r * 1.14, -r * 0.38 } } };
        PolygonPath(cr, drop, true);
        PaintFlat(cr, kTear, Shade(kTear, 0.5), 0.6);
    }

    void Tears(cairo_t* cr, const Look& look)
    {
        const EyeAt e = Eye(look.head_r);
        // A streak running from the eye's bottom edge down about two eye-heights, plus a separate
        // drop ahead of the eye.
        cairo_move_to(cr, e.x - e.rx * 0.3, e.y + e.ry);
        cairo_curve_to(cr, e.x - e.rx * 0.6, e.y + e.ry * 2, e.x - e.rx * 0.2, e.y + e.ry * 2.6, e.x - e.rx * 0.5,
            e.y + e.ry * 3.2);
        Stroke(cr, kTear, look.head_r * 0.1);
        EllipsePath(cr, { e.x + e.rx * 1.3, e.y + e.ry * 0.9 }, e.rx * 0.3, e.ry * 0.35);
        PaintFlat(cr, kTear, Shade(kTear, 0.5), 0.5);
    }

    // The upper face in shadow: a dark veil from the brow to below the eyes, inside the head.
    void Veil(cairo_t* cr, const Look& look)
    {
        const double r = look.head_r;
        cairo_save(cr);
        // The clip to the head's ellipse keeps the shadow from spilling past the face.
        EllipsePath(cr, { 0, 0 }, r * 0.96, r);
        cairo_clip(cr);
        // The gradient runs from 0.7 r above the centre to 0.35 r below, fading from 0.85 alpha to
        // clear. The rectangle stops at 0.4 r, so nothing is painted below the fade.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -r * 0.7, 0, r * 0.35);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.06, 0.18, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 0.7, 0.1, 0.06, 0.18, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.12, 0.08, 0.2, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, -r, -r, 2 * r, r * 1.4);
        cairo_fill(cr);
        // cairo_set_source holds its own reference, so destroying the pattern here drops only this
        // function's one.
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }

    // The ear the figure draws is a ring at field size; seen large it wants a lighter line and
    // a fold inside.
    void Ear(cairo_t* cr, const Look& look)
    {
        const double r = look.head_r;
        Ellipse(cr, { -r * 0.12, r * 0.12 }, r * 0.2 + 0.35, r * 0.26 + 0.35, 0, look.skin, 0.7);
        // The inner fold is a half-open arc, from 0.6π to 1.6π, stroked in the skin's dark tone.
        cairo_arc(cr, -r * 0.1, r * 0.12, r * 0.11, M_PI * 0.6, M_PI * 1.6);
        Stroke(cr, look.skin.dark, 0.6);
    }

    void DrawExpression(cairo_t* cr, const Look& look, Expression ex)
    {
        // The ear is painted before the features so that anything drawn later lies over it.
        Ear(cr, look);
        switch (ex) {
        case Expression::Calm:
            OpenEye(cr, look, 0.12, 0, true);
            Brow(cr, look, 0, 0);
            MouthLine(cr, look, 0.3);
            break;
        case Expression::Smile:
            OpenEye(cr, look, 0.2, -0.3, true);
            Brow(cr, look, 0.04, -0.3);
            MouthLine(cr, look, 1.0);
            Blush(cr, look);
            break;
        case Expression::Beaming:
            ShutEye(cr, look, true);
            Brow(cr, look, 0.1, -0.4);
            OpenMouth(cr, look, 0.15, 0.11, 0.02);
            Blush(cr, look);
            break;
        case Expression::Surprised:
            OpenEye(cr, look, 0, 0, true);
            Brow(cr, look, 0.14, -0.6);
            OpenMouth(cr, look, 0.07, 0.1, 0.04);
            break;
        case Expression::Angry:
            // Here the slant scales with head_r, while the lid amount is a fraction of the eye's
            // height.
            OpenEye(cr, look, 0.3, look.head_r * 0.06, true);
            Brow(cr, look, -0.02, 1.4);
            OpenMouth(cr, look, 0.13, 0.08, 0.02);
            Teeth(cr, look);
            break;
        case Expression::Glare:
            OpenEye(cr, look, 0.42, look.head_r * 0.07, true);
            Brow(cr, look, -0.05, 1.2);
            MouthLine(cr, look, -0.4);
            break;
        case Expression::Troubled:
            OpenEye(cr, look, 0.22, -look.head_r * 0.04, true);
            Brow(cr, look, 0.08, -1.2);
            MouthLine(cr, look, -0.8);
            SweatDrop(cr, look);
            break;
        case Expression::Crying:
            ShutEye(cr, look, false);
            Brow(cr, look, 0.08, -1.4);
            OpenMouth(cr, look, 0.1, 0.07, 0.03);
            Tears(cr, look);
            break;
        case Expression::EyesClosed:
            ShutEye(cr, look, false);
            Brow(cr, look, 0.02, 0);
            MouthLine(cr, look, 0.6);
            break;
        case Expression::EyesHalf:
            OpenEye(cr, look, 0.5, 0, true);
            Brow(cr, look, 0, 0.2);
            MouthLine(cr, look, 0.1);
            break;
        case Expression::EyesShadowed:
            OpenEye(cr, look, 0.3, 0, false);
            Brow(cr, look, -0.03, 0.8);
            MouthLine(cr, look, -0.3);
            // The veil comes after the eye and brow so that it darkens them. A glint would be
            // dimmed too, so the shadowed looks pass false for it.
            Veil(cr, look);
            break;
        case Expression::Exasperated:
            OpenEye(cr, look, 0.55, -look.head_r * 0.02, true);
            Brow(cr, look, 0.06, -0.5);
            MouthLine(cr, look, -0.5);
            SweatDrop(cr, look);
            break;
        case Expression::Menacing:
            OpenEye(cr, look, 0.35, look.head_r * 0.07, false);
            Brow(cr, look, -0.06, 1.5);
            // Menacing draws teeth with no mouth shape behind them, and the veil then shades the
            // whole upper face.
            Teeth(cr, look);
            Veil(cr, look);
            break;
        }
    }

    // Pairs a script word with the portrait face it selects.
    struct Word {
        std::string_view word;
        SpeakerFace face;
    };
    // The scripts' words for the speakers' faces.
    constexpr std::array<Word, 16> kWords = { {
        { "NOMAL", { Expression::Calm, Gesture::None } },
        { "NIRAMI", { Expression::Glare, Gesture::None } },
        { "KAMAE", { Expression::Glare, Gesture::Stance } },
        { "EYE_DARK", { Expression::EyesShadowed, Gesture::None } },
        { "EYE_CLOSE", { Expression::EyesClosed, Gesture::None } },
        { "EYE_HALF", { Expression::EyesHalf, Gesture::None } },
        { "SMILE", { Expression::Smile, Gesture::None } },
        { "YUBI", { Expression::Smile, Gesture::Point } },
        { "SUGOMI", { Expression::Menacing, Gesture::Stance } },
        { "AKIRE", { Expression::Exasperated, Gesture::None } },
        { "HI_TOUCH", { Expression::Beaming, Gesture::HighFive } },
        { "KOMARI", { Expression::Troubled, Gesture::None } },
        { "ODOROKI", { Expression::Surprised, Gesture::None } },
        { "IKARI", { Expression::Angry, Gesture::None } },
        { "TUE", { Expression::Calm, Gesture::RaiseItem } },
        { "NAKI", { Expression::Crying, Gesture::HandToFace } },
    } };

} // namespace

PartHook FaceHook(Expression expression)
{
    // Captures the expression by value; the pose argument is unused because the face depends only
    // on the look.
    return [expression](cairo_t* cr, const Look& look, const Pose& /*pose*/) { DrawExpression(cr, look, expression); };
}

std::optional<SpeakerFace> SpeakerFaceOf(std::string_view word)
{
    // Linear scan with an exact, case-sensitive match; the first matching entry wins. Any word not
    // in the table, including an empty one, yields nullopt.
    for (const Word& w : kWords)
        if (w.word == word)
            return w.face;
    return std::nullopt;
}

} // namespace art
