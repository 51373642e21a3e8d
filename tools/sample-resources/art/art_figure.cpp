/*
 * Poses a figure and paints it with cairo. SolveAtOrigin turns a Pose's angles into joint
 * positions with the hips at the origin, LowestPoint measures how far the body reaches down, and
 * Solve shifts every joint so that point lands at the ground line less the lift. DrawFigure then
 * paints back to front: back gear, cloak, the dimmed far arm and far leg, the near leg, robe,
 * body, skirt, belt, torso detail, head, and last the near arm with its item. Part hooks draw in
 * local frames set up by InFrame inside a cairo save and restore.
 */
#include "tools/sample-resources/art/art_figure.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art {
namespace {

    constexpr double kDeg = M_PI / 180.0;
    constexpr double kFootR = 3.8; // half the height of a boot
    constexpr double kFootDrop = 2.0; // the boot's centre line lies below the ankle

    // Unit vectors of the torso in y-down picture coordinates: lean 0 gives up (0, -1) and forward
    // (1, 0), and a positive lean tips up towards +x.
    Pt Up(double lean) { return { std::sin(lean * kDeg), -std::cos(lean * kDeg) }; }
    Pt Forward(double lean) { return { std::cos(lean * kDeg), std::sin(lean * kDeg) }; }

    // Joints with the hips at the origin.
    Joints SolveAtOrigin(const Look& look, const Pose& pose)
    {
        Joints j;
        const Pt up = Up(pose.lean), fwd = Forward(pose.lean);
        j.hip = { 0, 0 };
        // Breath stretches the torso by 3% per unit: with torso 33 and breath 1 the shoulder sits
        // about 34 pixels above the hips.
        j.shoulder = up * (look.torso * (1 + 0.03 * pose.breath));
        j.neck = j.shoulder + up * look.neck;
        j.head_tilt = pose.lean + pose.head;
        j.head = j.neck + Up(j.head_tilt) * (look.head_r * 0.85);
        // The shoulder sockets sit 3 pixels down the spine, the near one 1 forward and the far one
        // 2 back; DrawFigure rebuilds the same two points, so both places must change together.
        const Pt front_shoulder = j.shoulder + fwd * 1.0 - up * 3.0;
        const Pt back_shoulder = j.shoulder - fwd * 2.0 - up * 3.0;
        j.elbow_front = front_shoulder + FromDown(pose.arm_front - pose.lean) * look.upper_arm;
        // The forearm's direction is the upper arm's angle plus the elbow bend, with the same lean
        // offset, so bending the elbow turns the forearm relative to the upper arm.
        j.hand_front = j.elbow_front + FromDown(pose.arm_front + pose.elbow_front - pose.lean) * look.forearm;
        j.elbow_back = back_shoulder + FromDown(pose.arm_back - pose.lean) * look.upper_arm;
        j.hand_back = j.elbow_back + FromDown(pose.arm_back + pose.elbow_back - pose.lean) * look.forearm;
        // Legs ignore the lean: the shin points along thigh - knee, so a positive knee swings it
        // back, and the foot points 90 degrees from the shin, at 0.8 of the foot length.
        auto leg = [&](double thigh, double knee, Pt hip, Pt& k, Pt& ankle, Pt& toe) {
            k = hip + FromDown(thigh) * look.thigh;
            ankle = k + FromDown(thigh - knee) * look.shin;
            toe = ankle + FromDown(thigh - knee + 90) * (look.foot * 0.8);
        };
        // The hip sockets sit 2 pixels forward and back of the hip point; DrawFigure passes the
        // same points to Leg.
        leg(pose.leg_front, pose.knee_front, j.hip + fwd * 2.0, j.knee_front, j.ankle_front, j.toe_front);
        leg(pose.leg_back, pose.knee_back, j.hip - fwd * 2.0, j.knee_back, j.ankle_back, j.toe_back);
        return j;
    }

    // Moves all fourteen points of Joints; head_tilt is an angle and stays. A point added to
    // Joints must be listed here or it stays at the origin.
    void Offset(Joints& j, Pt d)
    {
        for (Pt* p : { &j.hip, &j.shoulder, &j.neck, &j.head, &j.elbow_front, &j.hand_front, &j.elbow_back,
                 &j.hand_back, &j.knee_front, &j.ankle_front, &j.toe_front, &j.knee_back, &j.ankle_back, &j.toe_back })
            *p = *p + d;
    }

    Pt Heel(Pt ankle, Pt toe)
    {
        // The heel lies 3 pixels behind the ankle, opposite the toe; the max(1, ...) keeps the
        // division finite when the toe sits on the ankle, and then ankle - toe is zero so the heel
        // is the ankle.
        return ankle + (ankle - toe) * (3.0 / std::max(1.0, std::hypot(toe.x - ankle.x, toe.y - ankle.y)));
    }

    void Foot(cairo_t* cr, Pt ankle, Pt toe, const Ramp& boots)
    {
        const Pt down { 0, kFootDrop };
        // The drop and radius here are the ones LowestPoint adds below the lowest foot point,
        // which is what lets Solve put the boot's sole on the ground line.
        Capsule(cr, Heel(ankle, toe) + down, toe + down, kFootR + 0.4, kFootR - 0.4, boots);
    }

    void Leg(cairo_t* cr, const Look& look, Pt hip, Pt knee, Pt ankle, Pt toe, bool far)
    {
        // Far limbs use Dimmed ramps so they read as being in shadow behind the body.
        const Ramp bottom = far ? Dimmed(look.bottom) : look.bottom, boots = far ? Dimmed(look.boots) : look.boots;
        Capsule(cr, hip, knee, look.leg_w + 0.8, look.leg_w * 0.85, bottom);
        // Boots to mid-shin: the lower leg is two pieces.
        const Pt mid = Lerp(knee, ankle, 0.45);
        Capsule(cr, knee, mid, look.leg_w * 0.85, look.leg_w * 0.8, bottom);
        Foot(cr, ankle, toe, boots);
        Capsule(cr, mid, ankle, look.leg_w * 0.9, look.leg_w * 0.75, boots);
    }

    void InFrame(cairo_t* cr, Pt origin, double rotate_deg, const PartHook& hook, const Look& look, const Pose& pose)
    {
        // An unset hook is skipped, so a Look need set none of its parts.
        if (!hook)
            return;
        cairo_save(cr);
        cairo_translate(cr, origin.x, origin.y);
        cairo_rotate(cr, rotate_deg * kDeg);
        hook(cr, look, pose);
        cairo_restore(cr);
    }

    void Arm(cairo_t* cr, const Look& look, const Pose& pose, Pt shoulder, Pt elbow, Pt hand, double item_angle,
        const PartHook& item, bool far)
    {
        const Ramp top = far ? Dimmed(look.top) : look.top, sleeve = far ? Dimmed(look.sleeve) : look.sleeve;
        const Ramp skin = far ? Dimmed(look.skin) : look.skin;
        Capsule(cr, shoulder, elbow, look.arm_w + 1.0, look.arm_w * 0.9, top);
        Capsule(cr, elbow, hand, look.arm_w * 0.9, look.arm_w * 0.8, sleeve);
        // The item's +y runs along FromDown(item_angle): a rotation of -item_angle.
        InFrame(cr, hand, -item_angle, item, look, pose);
        // The hand is drawn after the item so the fist covers the item's grip.
        Ellipse(cr, hand, look.hand_r, look.hand_r, 0, skin);
    }

    void Cloak(cairo_t* cr, const Look& look, const Pose& pose, const Joints& j)
    {
        const Pt fwd = Forward(pose.lean);
        // The cloak's sweep runs from 15 degrees at cloak 0 to 85 at cloak 1, clamped, and leans a
        // little with the body: cloak 0.2 and lean 0 give -29 degrees from down, scaled by
        // cloak_len.
        const Pt flow = FromDown(-(15 + 70 * std::clamp(pose.cloak, 0.0, 1.0)) - pose.lean * 0.3) * look.cloak_len;
        // Two corners sit on the shoulder line, the other three are pushed out along the flow by
        // 0.55, 1 and 0.85 of its length.
        const std::array<Pt, 5> points = { j.shoulder + fwd * 4.0, j.shoulder - fwd * look.chest_w,
            j.shoulder - fwd * (look.chest_w + 3) + flow * 0.55, j.shoulder - fwd * 2.0 + flow,
            j.shoulder + fwd * 6.0 + flow * 0.85 };
        Polygon(cr, points, Dimmed(look.cloak, 0.9), kOutline, true);
    }

    void Robe(cairo_t* cr, const Look& look, const Pose& pose, const Joints& j)
    {
        const Pt fwd = Forward(pose.lean);
        const Pt waist = j.hip + Up(pose.lean) * 6.0;
        // The robe's width follows the ankles: 5 pixels past the further-forward one and 6 behind
        // the further-back one; the hem is 4 pixels above the lower ankle, with its middle point 2
        // pixels lower still.
        const double spread_front = std::max(j.ankle_front.x, j.ankle_back.x) + 5;
        const double spread_back = std::min(j.ankle_front.x, j.ankle_back.x) - 6;
        const double hem = std::max(j.ankle_front.y, j.ankle_back.y) - 4;
        const std::array<Pt, 5> points = { waist + fwd * (look.waist_w + 1), { spread_front, hem },
            { (spread_front + spread_back) / 2, hem + 2 }, { spread_back, hem }, waist - fwd * (look.waist_w + 1) };
        Polygon(cr, points, look.top, kOutline, false);
    }

    void Skirt(cairo_t* cr, const Look& look, const Pose& pose, const Joints& j)
    {
        const Pt fwd = Forward(pose.lean), up = Up(pose.lean);
        const Pt waist = j.hip + up * 4.0;
        const double reach = look.skirt + 4;
        // The front corner follows the more forward thigh (the larger leg angle) and the back
        // corner the other, each reaching skirt + 4 pixels from its side of the waist.
        const Pt front = j.hip + fwd * (look.waist_w + 1) + FromDown(std::max(pose.leg_front, pose.leg_back)) * reach;
        const Pt back = j.hip - fwd * (look.waist_w + 1) + FromDown(std::min(pose.leg_front, pose.leg_back)) * reach;
        const std::array<Pt, 4> points
            = { waist + fwd * (look.waist_w + 0.5), front, back, waist - fwd * (look.waist_w + 0.5) };
        Polygon(cr, points, Dimmed(look.top, 0.92), kOutline, false);
    }

    // The field sprites' face: a small eye near the front and a short mouth.
    void PlainFace(cairo_t* cr, const Look& look)
    {
        const double r = look.head_r;
        // Coordinates are in the head's frame, +x forward, so the eye and its highlight sit in
        // front of the centre and the mouth below them.
        Ellipse(cr, { r * 0.5, r * 0.05 }, r * 0.12, r * 0.2, 0, look.eye, 0);
        SetColour(cr, Hex(0xFFFFFF));
        cairo_arc(cr, r * 0.46, -r * 0.04, r * 0.05, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColour(cr, look.skin.dark);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, r * 0.62, r * 0.56);
        cairo_line_to(cr, r * 0.4, r * 0.6);
        cairo_stroke(cr);
    }

    void Head(cairo_t* cr, const Look& look, const Pose& pose, const Joints& j)
    {
        // The neck runs from the shoulder to 2 pixels past the neck point along the head's tilt,
        // drawn first so the head covers its top.
        Capsule(cr, j.shoulder, j.neck + Up(j.head_tilt) * 2.0, 3.6, 3.4, look.skin);
        // Back hair goes under the head's ellipse; front hair and headgear are drawn after the
        // restore in their own tilted frames, so they lie over the face.
        InFrame(cr, j.head, j.head_tilt, look.hair_back, look, pose);
        cairo_save(cr);
        cairo_translate(cr, j.head.x, j.head.y);
        cairo_rotate(cr, j.head_tilt * kDeg);
        const double r = look.head_r;
        Ellipse(cr, { 0, 0 }, r * 0.96, r, 0, look.skin);
        // The face looks forward: an ear behind the middle, an eye near the front, a nose bump.
        Ellipse(cr, { -r * 0.12, r * 0.12 }, r * 0.2, r * 0.26, 0, look.skin, 1.4);
        // A set face hook replaces PlainFace entirely.
        if (look.face)
            look.face(cr, look, pose);
        else
            PlainFace(cr, look);
        cairo_restore(cr);
        InFrame(cr, j.head, j.head_tilt, look.hair_front, look, pose);
        InFrame(cr, j.head, j.head_tilt, look.headgear, look, pose);
    }

} // namespace

// Every one of Pose's sixteen fields is blended linearly, so t = 0 gives a, t = 1 gives b, and t
// outside 0..1 extrapolates; a new Pose field must be added here or it falls back to its default.
Pose Mix(const Pose& a, const Pose& b, double t)
{
    auto m = [t](double x, double y) { return x + (y - x) * t; };
    Pose p;
    p.x = m(a.x, b.x);
    p.lift = m(a.lift, b.lift);
    p.lean = m(a.lean, b.lean);
    p.head = m(a.head, b.head);
    p.arm_front = m(a.arm_front, b.arm_front);
    p.elbow_front = m(a.elbow_front, b.elbow_front);
    p.arm_back = m(a.arm_back, b.arm_back);
    p.elbow_back = m(a.elbow_back, b.elbow_back);
    p.leg_front = m(a.leg_front, b.leg_front);
    p.knee_front = m(a.knee_front, b.knee_front);
    p.leg_back = m(a.leg_back, b.leg_back);
    p.knee_back = m(a.knee_back, b.knee_back);
    p.item = m(a.item, b.item);
    p.item_back = m(a.item_back, b.item_back);
    p.cloak = m(a.cloak, b.cloak);
    p.breath = m(a.breath, b.breath);
    return p;
}

double LowestPoint(const Look& look, const Joints& j)
{
    // lean_w grows from 0 upright to 1 lying flat, widening how far the hips and chest reach
    // downward: upright the hips count 0.8 of waist_w, at a tilt of -90 the full waist_w and the
    // chest's full chest_w.
    const double lean_w = std::fabs(std::sin((j.head_tilt) * kDeg));
    const double feet = std::max({ j.ankle_front.y, j.toe_front.y, Heel(j.ankle_front, j.toe_front).y, j.ankle_back.y,
                            j.toe_back.y, Heel(j.ankle_back, j.toe_back).y })
        + kFootDrop + kFootR;
    // The largest y among every part that could touch the ground, each padded by its drawn radius,
    // so a lying or kneeling figure also rests on the line.
    return std::max({ feet, j.knee_front.y + look.leg_w, j.knee_back.y + look.leg_w, j.hand_front.y + look.hand_r,
        j.hand_back.y + look.hand_r, j.head.y + look.head_r, j.hip.y + look.waist_w * std::max(0.8, lean_w),
        j.shoulder.y + look.chest_w * lean_w });
}

Joints Solve(const Look& look, const Pose& pose, double centre_x, double ground_y)
{
    Joints j = SolveAtOrigin(look, pose);
    const double lowest = LowestPoint(look, j);
    // The hips start at the origin, so this puts them at centre_x + pose.x and the lowest point
    // exactly at ground_y - lift.
    Offset(j, { centre_x + pose.x, ground_y - pose.lift - lowest });
    return j;
}

void DrawFigure(cairo_t* cr, const Look& look, const Pose& pose, double centre_x, double ground_y)
{
    const Joints j = Solve(look, pose, centre_x, ground_y);
    const Pt up = Up(pose.lean), fwd = Forward(pose.lean);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The back gear is drawn first, in the hip frame turned with the lean, so every later part
    // covers it.
    InFrame(cr, j.hip, pose.lean, look.back_gear, look, pose);
    if (look.cloak_len > 0)
        Cloak(cr, look, pose, j);
    // The same socket offsets as SolveAtOrigin, so the arms start where their elbows were solved
    // from.
    const Pt back_shoulder = j.shoulder - fwd * 2.0 - up * 3.0, front_shoulder = j.shoulder + fwd * 1.0 - up * 3.0;
    Arm(cr, look, pose, back_shoulder, j.elbow_back, j.hand_back,
        pose.arm_back + pose.elbow_back + pose.item_back - pose.lean, look.item_back, true);
    Leg(cr, look, j.hip - fwd * 2.0, j.knee_back, j.ankle_back, j.toe_back, true);
    Leg(cr, look, j.hip + fwd * 2.0, j.knee_front, j.ankle_front, j.toe_front, false);
    if (look.robe)
        Robe(cr, look, pose, j);
    Capsule(cr, j.hip, j.shoulder - up * 2.0, look.waist_w, look.chest_w, look.top);
    // A robe replaces the skirt, so a Look with both draws only the robe.
    if (look.skirt > 0 && !look.robe)
        Skirt(cr, look, pose, j);
    const Pt waist = j.hip + up * 5.0;
    // The belt crosses the waist 5 pixels above the hips, 0.5 pixel inside each side of the body.
    Capsule(cr, waist - fwd * (look.waist_w - 0.5), waist + fwd * (look.waist_w - 0.5), 2.4, 2.4, look.belt, 1.4);
    InFrame(cr, j.hip, pose.lean, look.torso_detail, look, pose);
    Head(cr, look, pose, j);
    Arm(cr, look, pose, front_shoulder, j.elbow_front, j.hand_front,
        pose.arm_front + pose.elbow_front + pose.item - pose.lean, look.item_front, false);
    cairo_restore(cr);
}

} // namespace art
