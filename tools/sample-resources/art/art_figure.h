#pragma once
#include <cairo.h>

#include <functional>

#include "tools/sample-resources/art/art_colour.h"
#include "tools/sample-resources/art/art_shapes.h"

// The posable figure: a person drawn from a few joint angles, facing right (the game mirrors
// for left). A Look says what the person is (proportions, materials, gear); a Pose says what
// they are doing. Poses are plain data, so a walk is a list of poses and an in-between is
// Mix(a, b, t).
namespace art {

// Angles in degrees. Arms turn with the torso, legs are measured from straight down; + is
// towards the facing side (forward). A bent knee is +knee (the shin swings back), a bent elbow
// +elbow (the forearm swings forward and up).
struct Pose {
    double x = 0; // hips ahead of the cell's centre line
    double lift = 0; // lowest point of the body above the ground line (jumps)
    double lean = 0; // torso, + = leaning forward
    double head = 0; // head tilt on the torso, + = nodding forward
    double arm_front = 8, elbow_front = 10; // the near arm (drawn over the body)
    double arm_back = -8, elbow_back = 10; // the far arm (drawn behind it)
    double leg_front = 6, knee_front = 4;
    double leg_back = -6, knee_back = 4;
    double item = 90; // the held item against the near forearm: 90 = at right angles, forward
    double item_back = 90; // the far hand's item, likewise
    double cloak = 0.2; // 0 hanging still .. 1 streaming straight back
    double breath = 0; // -1..1: the chest rises a pixel or two on +1
};

Pose Mix(const Pose& a, const Pose& b, double t);

struct Look;

// Where a part hook draws: cr is transformed so that the origin is the part's anchor and +y runs
// along the part (head: origin the head's centre, +y down through the chin; hand: origin the
// hand, +y along the held item; torso: origin the hips, -y up the spine); +x is forward.
using PartHook = std::function<void(cairo_t* cr, const Look& look, const Pose& pose)>;

struct Look {
    // Proportions in pixels. The defaults make a figure about 112 pixels tall, the size of a
    // player's body box in the field.
    double head_r = 12.5, neck = 3;
    double torso = 33, chest_w = 11.5, waist_w = 9.5;
    double upper_arm = 19, forearm = 17, arm_w = 4.6, hand_r = 4.4;
    double thigh = 22, shin = 22, leg_w = 6, foot = 12;

    Ramp skin = MakeRamp(0xF0C8A0);
    Ramp hair = MakeRamp(0x6A4628);
    Ramp top = MakeRamp(0x4C6FB0); // tunic: the torso and upper arms
    Ramp sleeve = MakeRamp(0x4C6FB0); // forearms (skin for bare arms)
    Ramp bottom = MakeRamp(0x5A5048); // trousers
    Ramp boots = MakeRamp(0x6B4A30);
    Ramp belt = MakeRamp(0x3A2A1E);
    Ramp eye = MakeRamp(0x2A2030);

    // A cape from the shoulders (cloak_len > 0), or a robe over the legs to the ankles.
    double cloak_len = 0;
    Ramp cloak = MakeRamp(0xA03030);
    bool robe = false;
    // The tunic's skirt below the belt, over the thighs (0: none).
    double skirt = 8;

    PartHook hair_back; // behind the head (long hair, a hood's back)
    PartHook hair_front; // over the head (fringe, cap of hair)
    PartHook headgear; // over the hair
    PartHook torso_detail; // armour, emblems, straps, over the tunic
    PartHook item_front; // held in the near hand, drawn under the fist
    PartHook item_back; // held in the far hand (a shield, a second dagger)
    PartHook back_gear; // on the back, behind everything (a quiver, a pack)
    // The eyes and mouth, in the head's frame (unset: the small eye and mouth of the field
    // sprites; portraits set it to show an expression at a size where one reads).
    PartHook face;
};

// Where the figure's joints land for a pose, in cell coordinates.
struct Joints {
    Pt hip, shoulder, neck, head;
    Pt elbow_front, hand_front, elbow_back, hand_back;
    Pt knee_front, ankle_front, toe_front, knee_back, ankle_back, toe_back;
    double head_tilt = 0; // degrees, the head's rotation on screen
};

// The joints of a pose whose lowest point stands `lift` above ground_y, hips over centre_x.
Joints Solve(const Look& look, const Pose& pose, double centre_x, double ground_y);
// The lowest point of the body (soles, or whatever touches the ground when lying) for joints.
double LowestPoint(const Look& look, const Joints& joints);

// Draws the figure standing on ground_y (the sole line) about centre_x.
void DrawFigure(cairo_t* cr, const Look& look, const Pose& pose, double centre_x, double ground_y);

} // namespace art
