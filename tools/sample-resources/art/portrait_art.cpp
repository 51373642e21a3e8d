#include "tools/sample-resources/art/portrait_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_shadow.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/cast.h"
#include "tools/sample-resources/art/portrait_face.h"
#include "tools/sample-resources/art/ui_frame.h"

namespace art {
namespace {

    struct Box {
        double x = 0, y = 0, w = 0, h = 0;
    };

    // The extents of what a figure inks in a pose (weapon and hair included), standing on y = 0
    // about x = 0, measured by drawing it into a recording surface.
    Box InkOf(const Look& look, const Pose& pose)
    {
        cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* cr = cairo_create(rec);
        DrawFigure(cr, look, pose, 0, 0);
        cairo_destroy(cr);
        Box ink;
        cairo_recording_surface_ink_extents(rec, &ink.x, &ink.y, &ink.w, &ink.h);
        cairo_surface_destroy(rec);
        return ink;
    }

    double FitScale(const Box& ink, const Box& box) { return std::min(box.w / ink.w, box.h / ink.h); }

    // Draws the figure at a scale with the bottom of its ink on foot_y and the middle of its
    // ink on centre_x.
    void DrawScaled(cairo_t* cr, const Look& look, const Pose& pose, double scale, double centre_x, double foot_y)
    {
        const Box ink = InkOf(look, pose);
        cairo_save(cr);
        cairo_translate(cr, centre_x, foot_y);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -(ink.x + ink.w / 2), -(ink.y + ink.h));
        DrawFigure(cr, look, pose, 0, 0);
        cairo_restore(cr);
    }

    // Draws the figure as large as fits the box, its feet on the box's foot, its ink centred
    // across the box (or about centre_x when given).
    void DrawFitted(cairo_t* cr, const Look& look, const Pose& pose, const Box& box, double centre_x = NAN)
    {
        const Box ink = InkOf(look, pose);
        if (ink.w <= 0 || ink.h <= 0)
            return;
        DrawScaled(
            cr, look, pose, FitScale(ink, box), std::isnan(centre_x) ? box.x + box.w / 2 : centre_x, box.y + box.h);
    }

    // A pose of the member's own animation: a cell role of their job's rows, or standing.
    Pose ActionPose(const CastMember& who, const SheetJob& job)
    {
        if (who.job < 0)
            return Pose {};
        const Pose standing = JobStandingPose(who.job);
        const auto row = job.entry.param("row");
        if (!row)
            return standing;
        CellRole role;
        role.row = static_cast<int>(NumberParam(job, "row", 0));
        role.stage = static_cast<int>(NumberParam(job, "stage", 0));
        role.stages = role.stage + 1;
        role.step = static_cast<int>(NumberParam(job, "step", 0));
        role.steps = std::max(role.step + 1, static_cast<int>(NumberParam(job, "steps", 3)));
        return Jobs()[static_cast<size_t>(who.job)].pose(role).value_or(standing);
    }

    Look FacedLook(const CastMember& who, const SheetJob& job)
    {
        Look look = CastLook(who);
        look.face = FaceHook(SpeakerFaceOf(job.entry.param("face").value_or("")).value_or(SpeakerFace {}).expression);
        return look;
    }

    // The held item's angle (from straight down) that holds it upright with its head up: a
    // staff carried head-down in the hand's frame keeps that way round.
    double UprightItem(const Pose& carried)
    {
        const double along
            = std::remainder(carried.arm_front + carried.elbow_front + carried.item - carried.lean, 360.0);
        return std::fabs(along) < 90 ? 4 : 176;
    }

    // The arm of a gesture, on top of the standing pose; items the hand lets go of are dropped.
    Pose Gestured(Pose p, Gesture gesture, Look& look)
    {
        const double upright = UprightItem(p);
        switch (gesture) {
        case Gesture::None:
            // Gear held upright before the chest, so it stays in the narrow frame instead of
            // reaching out of its side as it does in the field.
            if (look.item_front) {
                p.arm_front = 16;
                p.elbow_front = 80;
                p.item = upright - p.arm_front - p.elbow_front + p.lean;
            }
            break;
        case Gesture::Stance:
            // On guard: the hand before the chest, the weapon upright in front of the face.
            p.arm_front = 36;
            p.elbow_front = 92;
            p.lean = 6;
            p.item = upright - 4 - p.arm_front - p.elbow_front + p.lean;
            break;
        case Gesture::Point:
            p.arm_front = 84;
            p.elbow_front = 6;
            look.item_front = nullptr;
            break;
        case Gesture::HighFive:
            // Up and ahead of the face, so the grin stays in sight.
            p.arm_front = 118;
            p.elbow_front = 34;
            look.item_front = nullptr;
            break;
        case Gesture::RaiseItem:
            // Lifted high before the body and tipped forward, head up (a long staff would
            // leave the frame held any higher).
            p.arm_front = 30;
            p.elbow_front = 100;
            p.item = upright - 10 - p.arm_front - p.elbow_front + p.lean;
            break;
        case Gesture::HandToFace:
            // The back of the hand at the chin, under the eye it wipes.
            p.arm_front = 14;
            p.elbow_front = 128;
            look.item_front = nullptr;
            break;
        }
        return p;
    }

    // A pointing finger from the near hand, along the forearm.
    void Finger(cairo_t* cr, const Look& look, const Joints& j)
    {
        const Pt along = j.hand_front - j.elbow_front;
        const double len = std::hypot(along.x, along.y);
        if (len <= 0)
            return;
        const Pt dir = along * (1.0 / len);
        Capsule(cr, j.hand_front, j.hand_front + dir * (look.hand_r * 2.2), look.hand_r * 0.42, look.hand_r * 0.36,
            look.skin, 1.4);
        Ellipse(cr, j.hand_front, look.hand_r, look.hand_r, 0, look.skin, 1.6);
    }

    // An open palm: the fist drawn larger with four fingers up.
    void Palm(cairo_t* cr, const Look& look, const Joints& j)
    {
        for (int f = 0; f < 4; ++f) {
            const double a = -18 + 12 * f;
            const Pt tip = j.hand_front + FromDown(180 + a) * (look.hand_r * 2.1);
            Capsule(cr, j.hand_front, tip, look.hand_r * 0.36, look.hand_r * 0.3, look.skin, 1.2);
        }
        Ellipse(cr, j.hand_front, look.hand_r * 1.2, look.hand_r * 1.1, 0, look.skin, 1.6);
    }

    void DrawNamePlate(cairo_t* cr, const CastMember& who, double x, double y, double w, double h)
    {
        DrawFrame(cr, x, y, w, h);
        TextStyle style;
        style.size = h * 0.58;
        style.outline_width = 3;
        style.outline = Hex(0x101828);
        style.bold = true;
        Letter(cr, { x + w / 2, y + h * 0.72 }, std::u8string_view(who.kana), style, Align::Centre);
    }

    // A burst behind a cut-in: rays of the character's colour from behind them, and a glow.
    void Burst(cairo_t* cr, Pt centre, double radius, const Ramp& colour, uint64_t seed)
    {
        Rng rng(seed);
        for (int i = 0; i < 26; ++i) {
            const double a = rng.Uniform(0, 2 * M_PI), spread = rng.Uniform(0.03, 0.09);
            const double reach = radius * rng.Uniform(0.7, 1.25);
            cairo_move_to(cr, centre.x, centre.y);
            cairo_line_to(cr, centre.x + std::cos(a - spread) * reach, centre.y + std::sin(a - spread) * reach);
            cairo_line_to(cr, centre.x + std::cos(a + spread) * reach, centre.y + std::sin(a + spread) * reach);
            cairo_close_path(cr);
            SetColour(cr, i % 3 == 0 ? colour.light : colour.mid, rng.Uniform(0.25, 0.5));
            cairo_fill(cr);
        }
        SoftGlow(cr, centre, radius * 0.7, colour.light, 0.55);
    }

} // namespace

void DrawFigureCards(ArtSheet& sheet, const SheetJob& job)
{
    const double w = sheet.cell_w(), h = sheet.cell_h();
    const double clear_top = std::clamp(NumberParam(job, "clear-top", 0.04), 0.0, 0.6);
    const double clear_bottom = std::clamp(NumberParam(job, "clear-bottom", 0.0), 0.0, 0.3);
    const Box box { 3, h * clear_top, w - 6, h * (1 - clear_top - clear_bottom) - 3 };
    // One scale for every job, the one the widest or tallest needs, so the jobs keep their
    // sizes against each other as in the field.
    double scale = 1e9;
    for (const JobArt& j : Jobs())
        scale = std::min(scale, FitScale(InkOf(JobLook(j.job, 0), JobStandingPose(j.job)), box));
    for (const JobArt& j : Jobs())
        for (int v = 0; v < kPictureVariants; ++v) {
            const auto cell = static_cast<uint32_t>(v + kPictureVariants * j.job);
            if (cell >= sheet.cols() * sheet.rows())
                continue;
            const Look look = JobLook(j.job, v);
            const Pose pose = JobStandingPose(j.job);
            sheet.DrawCell(cell, [&](cairo_t* cr) { DrawScaled(cr, look, pose, scale, w / 2, box.y + box.h); });
        }
}

void DrawSpeaker(ArtSheet& sheet, const SheetJob& job)
{
    const CastMember* who = FindCast(job.entry.param("who").value_or(""));
    if (who == nullptr)
        return;
    const double w = sheet.cell_w(), h = sheet.cell_h();
    const double plate_h = 34, plate_y = h - plate_h - 4;
    const std::string faces = job.entry.param("faces").value_or("NOMAL");
    size_t from = 0;
    for (uint32_t cell = 0; cell < sheet.cols() * sheet.rows(); ++cell) {
        const size_t bar = faces.find('|', from);
        const std::string word = faces.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        from = bar == std::string::npos ? faces.size() : bar + 1;
        const SpeakerFace face = SpeakerFaceOf(word).value_or(SpeakerFace {});
        Look look = CastLook(*who);
        look.face = FaceHook(face.expression);
        const Pose standing = who->job >= 0 ? JobStandingPose(who->job) : Pose {};
        Pose pose = Gestured(standing, face.gesture, look);
        pose.head = pose.head - 3;
        sheet.DrawCell(cell, [&](cairo_t* cr) {
            cairo_save(cr);
            cairo_rectangle(cr, 0, 0, w, plate_y + plate_h / 2);
            cairo_clip(cr);
            // Head and shoulders: the head large in the upper half, the body running down
            // behind the plate.
            const double scale = 2.6 * 12.5 / look.head_r;
            const Joints at = Solve(look, pose, 0, 0);
            cairo_translate(cr, w * 0.44, h * 0.3);
            cairo_scale(cr, scale, scale);
            cairo_translate(cr, -at.head.x, -at.head.y);
            DrawFigure(cr, look, pose, 0, 0);
            if (face.gesture == Gesture::Point)
                Finger(cr, look, at);
            if (face.gesture == Gesture::HighFive)
                Palm(cr, look, at);
            cairo_restore(cr);
            DrawNamePlate(cr, *who, 8, plate_y, w - 16, plate_h);
        });
    }
}

void DrawCutIn(ArtSheet& sheet, const SheetJob& job)
{
    sheet.finish = Finish::Alpha;
    const CastMember* who = FindCast(job.entry.param("who").value_or(""));
    if (who == nullptr)
        return;
    const double h = sheet.height();
    const double at = NumberParam(job, "at", sheet.width() / 2.0);
    const Look look = FacedLook(*who, job);
    const Pose pose = ActionPose(*who, job);
    cairo_t* cr = sheet.cr();
    Burst(cr, { at, h * 0.45 }, h * 0.62, look.top, SeedOf(who->name));
    const double height = h * 0.9;
    DrawFitted(cr, look, pose, { at - height * 0.8, h - height - 10, height * 1.6, height }, at);
}

void DrawTitleFigure(ArtSheet& sheet, const SheetJob& job)
{
    sheet.finish = Finish::Alpha;
    const CastMember* who = FindCast(job.entry.param("who").value_or(""));
    if (who == nullptr)
        return;
    const double x = NumberParam(job, "x", 320), ground = NumberParam(job, "ground", 460);
    const double height = NumberParam(job, "height", 240);
    const Look look = FacedLook(*who, job);
    const Pose pose = ActionPose(*who, job);
    cairo_t* cr = sheet.cr();
    SoftShadow(cr, { x, ground - 2 }, height * 0.22, height * 0.045, 0.35);
    cairo_save(cr);
    if (job.entry.has("mirror")) {
        cairo_translate(cr, 2 * x, 0);
        cairo_scale(cr, -1, 1);
    }
    DrawFitted(cr, look, pose, { x - height, ground - height, 2 * height, height }, x);
    cairo_restore(cr);
}

} // namespace art
