#include "tools/sample-resources/art/enemy_figures.h"

namespace art {

Look Resized(Look look, double f)
{
    for (double* d :
        { &look.head_r, &look.neck, &look.torso, &look.chest_w, &look.waist_w, &look.upper_arm, &look.forearm,
            &look.arm_w, &look.hand_r, &look.thigh, &look.shin, &look.leg_w, &look.foot, &look.cloak_len, &look.skirt })
        *d *= f;
    return look;
}

// The item's direction on screen is the arm's, the elbow's and its own angle less the lean.
void AimItem(Pose& pose, double deg) { pose.item = deg - pose.arm_front - pose.elbow_front + pose.lean; }

void AimItemBack(Pose& pose, double deg) { pose.item_back = deg - pose.arm_back - pose.elbow_back + pose.lean; }

} // namespace art
