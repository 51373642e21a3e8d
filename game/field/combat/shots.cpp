/*
 * Moves every kind of shot that fighters fire and lets the shots strike. SpawnShot puts a shot in
 * the first free ShotObjects entry and copies the shooter's pad and sprite set. UpdateShots steps
 * each entry once per frame, and UpdateShot picks the movement and hit routine by the shot's type.
 * Each routine moves its shot, sets its cell, calls ResolveHit through Hit and ClearHitsBy through
 * Clear, and sets active to 2 when done. UpdateShot then clears and kills that shot, and
 * UpdateShots frees its entry. Chains and strikes spawn further shots from inside their own
 * update.
 */
#include "game/field/combat/shots.h"

#include <algorithm>
#include <cstdlib>

#include "game/field/combat/hit_resolution.h"
#include "game/field/interface/particles.h"
#include "game/field/records/hit_list.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/framework/se_bank.h"

namespace {

// Value a routine writes to active to end a shot; UpdateShot clears and kills any shot carrying
// it.
constexpr int32_t kFinished = 2;
// Depth band an arrow must stay inside.
constexpr int32_t kDepthNear = 222;
constexpr int32_t kDepthFar = 478;

// Passes to ResolveHit with the vertical offset fixed at 0. Without the trailing arguments the
// ratio is 1/1 and there is no knock-back.
void Hit(GameObject* s, int32_t forward, int32_t halfWidth, int32_t halfHeight, int32_t halfDepth, int32_t num = 1,
    int32_t den = 1, float knockForward = 0, float knockUp = 0)
{
    ResolveHit(s, forward, 0, halfWidth, halfHeight, halfDepth, num, den, knockForward, knockUp);
}

void Clear(GameObject* s) { ClearHitsBy(s, s->type); }

void Finish(GameObject* s) { s->active = kFinished; }

bool OutsideView(const GameObject& s, int32_t left, int32_t right)
{
    // Live window around the camera, ends included: with CameraX at 1000 and margins of 100 and
    // 740, x may range from 900 to 1740.
    return s.x < CameraX - left || s.x > CameraX + right;
}

GameObject* PartyMemberOf(const GameObject& s)
{
    // pad is read as a party slot, and an out-of-range value gives null.
    return s.pad >= 0 && s.pad < kPartySlots ? PartyObjects[size_t(s.pad)] : nullptr;
}

bool IsLive(const GameObject* e) { return e != nullptr && e->active != 0 && e->stats.hp > 0; }

// The blast picture of the falling object and the bomb rides on the party member, so it is
// dropped with the member's other effects when that member is hit.
void Explode(const GameObject& s)
{
    // Without a party member at the shot's pad there is no object to attach the blast to, so none
    // is made.
    GameObject* member = PartyMemberOf(s);
    if (member == nullptr)
        return;
    // The particle is placed 207 to the left of the shot and 175 above it.
    member->effect = SpawnParticle(
        kParticleSordmanWave, 30, float(s.x - 207), float(s.height - 175), float(s.depth), 0, 0, 0, 0, 0, 0, 1, 0);
}

int32_t ArrowCell(const GameObject& s)
{
    // The cell follows the vertical speed: 1 when rising faster than 3, otherwise 2, and 3, 4 or 5
    // past 20, 40 and 60. attackFlag adds banks of six, clamped, so flags 0 and 1 add 0, flag 2
    // adds 6, and flag 3 or higher adds 12. A speed of 45 with flag 3 gives 4 + 12 = 16.
    int32_t cell = s.vheight < -3 ? 1 : 2;
    if (s.vheight > 60)
        cell = 5;
    else if (s.vheight > 40)
        cell = 4;
    else if (s.vheight > 20)
        cell = 3;
    return cell + 6 * std::clamp(int32_t(s.attackFlag) - 1, 0, 2);
}

void UpdateArrow(GameObject* s)
{
    // Height moves by a third of the speed. An arrow that leaves the depth band or the view (100
    // left, 740 right), or goes more than 10 below the ground, ends before it can hit.
    s->x += s->vx;
    s->depth += s->vdepth;
    s->height += s->vheight / 3;
    s->cell = ArrowCell(*s);
    if (s->depth < kDepthNear || s->depth > kDepthFar || OutsideView(*s, 100, 740) || s->height > 10) {
        Finish(s);
        return;
    }
    // The ratio's numerator is the power truncated to an integer.
    Hit(s, 15, 20, 30, 20, static_cast<int32_t>(s->power), 1);
}

void UpdateLingering(GameObject* s)
{
    s->depth += s->vdepth;
    s->x += s->vx;
    // Every tenth frame the cell steps through 1 to 4, with 4 wrapping to 1, and the hits are
    // cleared.
    if (s->actionTime % 10 == 9) {
        s->cell = s->cell % 4 + 1;
        Clear(s);
    }
    // Besides the view margins, the lifetime is capped at 300 frames.
    if (OutsideView(*s, 32, 672) || s->actionTime > 300) {
        Finish(s);
        Clear(s);
        return;
    }
    s->actionTime += 1;
    // One hit lands on each 30th frame, and every other frame clears instead.
    if (s->actionTime % 30 == 0)
        Hit(s, 0, 30, 50, 30);
    else
        Clear(s);
}

// Distance as the homing shot weighs it: sideways from its caster, depth from the shot.
int64_t HomingDistance(const GameObject& s, const GameObject& origin, const GameObject& e)
{
    // Depth weighs three times as much: a caster 60 aside and a shot 10 off in depth give 60 + 30
    // = 90.
    return std::llabs(int64_t(origin.x) - e.x) + 3 * std::llabs(int64_t(s.depth) - e.depth);
}

GameObject* ChooseHomingTarget(const GameObject& s)
{
    // With its caster gone the missile measures from where it is.
    const GameObject* member = PartyMemberOf(s);
    const GameObject& origin = member != nullptr ? *member : s;
    GameObject* target = nullptr;
    // Only live enemies ahead of the shot count, and facing 0 looks toward larger x. The first
    // such enemy found is taken outright.
    for (GameObject* e : EnemyObjects) {
        if (!IsLive(e))
            continue;
        const bool inFront = s.facing == 0 ? e->x > s.x : e->x < s.x;
        if (!inFront)
            continue;
        if (target == nullptr) {
            target = e;
            continue;
        }
        // A later enemy replaces the pick only when its weighted distance is smaller and it either
        // stands at least 100 aside from the caster or is closer to the caster in depth than the
        // current pick.
        const bool nearer = HomingDistance(s, origin, *e) < HomingDistance(s, origin, *target);
        const bool farAside = std::llabs(int64_t(origin.x) - e->x) >= 100;
        const bool closerInDepth
            = std::llabs(int64_t(origin.depth) - e->depth) < std::llabs(int64_t(origin.depth) - target->depth);
        if (nearer && (farAside || closerInDepth))
            target = e;
    }
    return target;
}

void UpdateHoming(GameObject* s)
{
    const GameObject* t = ChooseHomingTarget(*s);
    const bool evenAge = s->actionTime % 2 == 0;
    // A vx of 0 takes this branch, which keeps the division by vx below from dividing by zero.
    // Without a target, the missile sinks while it is higher than 110 and climbs by 1 on even
    // frames otherwise, so it hovers near that height.
    if (t == nullptr || s->vx == 0) {
        if (s->height < -110)
            s->vheight += 1;
        else if (evenAge)
            s->vheight -= 1;
    } else {
        // frames is how long the shot needs to reach the target's x at its present speed. Example:
        // 100 apart at vx 10 gives 10 frames, and height -50 with vheight 4 predicts -30. Then -30
        // - 20 = -50 lies above the aim of t.height - 30 = -30 for a target at 0, so vheight grows
        // by 1 and the shot sinks.
        const int32_t frames = std::abs(s->x - t->x) / std::abs(s->vx);
        const int32_t predicted = frames * (s->vheight / 2) + s->height;
        s->vheight += predicted - 20 < t->height - 30 ? 1 : -1;
        // Depth is steered only every fifth frame, aiming 10 short of the target's depth in the
        // same way.
        if (s->actionTime % 5 == 4) {
            const int32_t predictedDepth = frames * s->vdepth + s->depth;
            s->vdepth += predictedDepth - 10 < t->depth ? 1 : -1;
        }
    }
    // Forward speed grows by 1 on even frames: facing 0 adds to it and facing 1 subtracts.
    if (evenAge)
        s->vx += 1 - 2 * s->facing;
    s->depth += s->vdepth;
    s->x += s->vx;
    s->height += s->vheight / 2;
    if (OutsideView(*s, 100, 740) || s->height > 0) {
        Finish(s);
        return;
    }
    // Cells run from 1 to 26 and then wrap.
    s->cell = s->cell >= 26 ? 1 : s->cell + 1;
    s->actionTime += 1;
    Hit(s, 0, 30, 15, 10);
}

void UpdateFalling(GameObject* s)
{
    s->x += s->vx;
    s->depth += s->vdepth;
    s->vheight += 1;
    s->height += s->vheight;
    // While at or above the ground the shot only ages. Its first frame below ground sets off the
    // blast, with hits cleared both before and after the single wide hit.
    if (s->height <= 0) {
        s->actionTime += 1;
        return;
    }
    Explode(*s);
    Finish(s);
    Clear(s);
    Hit(s, 0, 180, 150, 100);
    Clear(s);
}

void UpdateWave(GameObject* s)
{
    s->vx = 0;
    // Lifetime scales with attackFlag: flag 3 finishes once actionTime passes 20. The closing hit
    // is set 120 back with a half width of 200, narrower than the 290 the wave sweeps while alive.
    if (s->actionTime > int32_t(s->attackFlag) * 10 - 10) {
        Finish(s);
        Hit(s, -120, 200, 30, 20);
        Clear(s);
        return;
    }
    // Cells 0 to 14 each last three frames, and hits are cleared every tenth frame.
    s->cell = (s->actionTime / 3) % 15;
    s->actionTime += 1;
    Hit(s, 0, 290, 30, 20);
    if (s->actionTime % 10 == 9)
        Clear(s);
}

// Strikes every live enemy near (x, depth) that the test lets through; true when any was struck.
template <typename Allowed> bool StrikeNearby(const GameObject& s, int32_t reachX, int32_t reachDepth, Allowed allowed)
{
    bool any = false;
    for (GameObject* e : EnemyObjects) {
        if (!IsLive(e) || !allowed(*e))
            continue;
        // Reach is strict on both axes, and an enemy more than 10 above the ground is skipped.
        // Each enemy struck gets its own strike shot of type 13 at its x and depth + 1, carrying
        // the caster's facing, shooter and flag.
        if (std::abs(e->x - s.x) >= reachX || std::abs(e->depth - s.depth) >= reachDepth || e->height <= -10)
            continue;
        SpawnShot(13, 1.0f, e->x, 0, e->depth + 1, 0, 0, 0, s.facing, s.shooter, s.attackFlag);
        SeBank::Play(33);
        any = true;
    }
    return any;
}

void UpdateChain(GameObject* s)
{
    // Frames 1 to 4 show cells 1, 2, 1 and 0, and frame 5 ends the shot.
    switch (s->actionTime) {
    case 1:
    case 3:
        s->cell = 1;
        break;
    case 2:
        s->cell = 2;
        break;
    case 4:
        s->cell = 0;
        break;
    case 5:
        Finish(s);
        return;
    default:
        break;
    }
    if (s->actionTime == 3) {
        // At frame 3, any live enemy within 60 across and 50 in depth is struck, and the chain
        // ends. With none in reach, a new link starts 20 ahead, where facing 0 adds and facing 1
        // subtracts.
        if (StrikeNearby(*s, 60, 50, [](const GameObject&) { return true; }))
            Finish(s);
        else
            SpawnShot(12, 1.0f, s->x + 20 - 40 * s->facing, 0, s->depth, 0, 0, 0, s->facing, s->shooter, s->attackFlag);
    }
    if (OutsideView(*s, 32, 672))
        Finish(s);
    s->actionTime += 1;
}

void UpdateStrike(GameObject* s)
{
    // The cell advances only once, at frame 6, the same frame on which the strike spreads.
    if (s->actionTime == 6)
        s->cell += 1;
    if (s->actionTime == 50) {
        Finish(s);
        Clear(s);
        return;
    }
    s->actionTime += 1;
    // Counted after the increment, hits land at 5, 15, 25, 35 and 45; every other frame clears.
    if (s->actionTime % 10 == 5)
        Hit(s, 0, 15, 40, 13);
    else
        Clear(s);
    if (s->actionTime == 6) {
        // An enemy already reeling from a strike does not pass it on again.
        StrikeNearby(*s, 100, 80, [](const GameObject& e) { return e.type != 52 && e.action != 12 && e.action != 13; });
    }
}

void UpdateThrown(GameObject* s)
{
    s->x += s->vx;
    s->vheight += 1;
    s->height += s->vheight / 2;
    // Type 14 changes cell every 12 frames and type 15 every 3, both cycling 1 to 4. Types 17 and
    // 18 keep their cell.
    if (s->type == 14)
        s->cell = (s->actionTime / 12) % 4 + 1;
    else if (s->type == 15)
        s->cell = (s->actionTime / 3) % 4 + 1;
    // Only the falling half of the arc can hit. The box and ratio depend on the type, and type 18
    // takes the default.
    if (s->vheight > 0) {
        switch (s->type) {
        case 14:
            Hit(s, 0, 40, 50, 20, 20, 1);
            break;
        case 15:
            Hit(s, 0, 12, 12, 12, 5, 2);
            break;
        case 17:
            Hit(s, 0, 15, 12, 15, 6, 6);
            break;
        default:
            Hit(s, 0, 15, 12, 15, 1, 5);
            break;
        }
    }
    if (s->height > 0) {
        Finish(s);
        Clear(s);
    }
    s->actionTime += 1;
}

void UpdateBomb(GameObject* s)
{
    s->x += s->vx;
    s->vheight += 1;
    s->height += s->vheight / 2;
    // A bounce keeps two thirds of vx and flips half the vertical speed: vx 6 and vheight 9 become
    // 4 and -4.
    if (s->height > 0) {
        s->vx = 2 * s->vx / 3;
        s->vheight = -(s->vheight / 2);
    }
    // The bomb explodes at frame 120 however often it has bounced.
    if (s->actionTime == 120) {
        Explode(*s);
        Hit(s, 0, 120, 100, 50, 23, 2);
        Clear(s);
        Finish(s);
    }
    s->actionTime += 1;
}

int32_t PillarCell(int32_t age, int32_t cell)
{
    // From frame 30 to 42 the cell rises from 2 to 6, one step every 3 frames. From 45 to 54 it
    // falls back to 2, and frame 57 sets 1. All other frames keep the current cell.
    switch (age) {
    case 30:
    case 54:
        return 2;
    case 33:
    case 51:
        return 3;
    case 36:
    case 48:
        return 4;
    case 39:
    case 45:
        return 5;
    case 42:
        return 6;
    case 57:
        return 1;
    default:
        return cell;
    }
}

void UpdatePillar(GameObject* s)
{
    // The pillar ages by moveTime, not actionTime.
    const int32_t age = s->moveTime;
    s->cell = PillarCell(age, s->cell);
    if (age == 60)
        Finish(s);
    // Hits from frame 31 to 59 use a height of (cell + 2) * 5, which is 40 at cell 6 and 20 at
    // cell 2.
    if (age > 30 && age < 60)
        Hit(s, 0, 10, (s->cell + 2) * 5, 8);
    if (age == 60)
        Clear(s);
    s->moveTime += 1;
}

void UpdateEnemyShot(GameObject* s)
{
    // The hit is resolved before this frame's move. The speed is then forced to 10 in the facing
    // direction.
    Hit(s, 0, 30, 15, 10);
    s->vx = 10 - 20 * s->facing;
    if (OutsideView(*s, 50, 690)) {
        Finish(s);
        Clear(s);
        return;
    }
    s->x += s->vx;
    s->actionTime += 1;
}

void UpdateBlast(GameObject* s)
{
    // The blast spends five frames on cell 0, then restarts its count on cell 1, then again on
    // cell 2. It hits only on cells 0 and 1, with knock-back of 14 forward and 24 up. It finishes
    // when its count reaches 33 on cell 2.
    if (s->actionTime == 5 && s->cell < 2) {
        s->actionTime = 0;
        s->cell += 1;
    }
    if (s->cell == 0 || s->cell == 1)
        Hit(s, 80, 110, 110, 36, 6, 3, 14.0f, 24.0f);
    if (s->actionTime == 33) {
        Finish(s);
        Clear(s);
    }
    s->actionTime += 1;
}

} // namespace

GameObject* SpawnShot(int32_t type, float power, int32_t x, int32_t height, int32_t depth, int32_t vx, int32_t vheight,
    int32_t vdepth, int32_t facing, GameObject* shooter, uint8_t attackFlag)
{
    // Without a shooter the pad is 0 and no sprite set is attached.
    const int32_t pad = shooter != nullptr ? shooter->pad : 0;
    for (GameObject*& entry : ShotObjects) {
        if (entry != nullptr)
            continue;
        // Velocities are zero at creation and set afterward. A failed creation moves on to the
        // next empty entry.
        GameObject* s = CreateObject(type, 0, 10, x, height, depth, 0, 0, facing, pad, -1);
        if (s == nullptr)
            continue;
        entry = s;
        s->shooter = shooter;
        s->stats.hp = 0;
        s->power = power;
        s->cell = 1;
        s->vx = vx;
        s->vheight = vheight;
        s->vdepth = vdepth;
        s->active = 1;
        s->actionTime = 0;
        s->moveTime = 0;
        s->attackFlag = attackFlag;
        s->spriteSet = shooter != nullptr ? shooter->spriteSet : nullptr;
        // An arrow's opening cell follows its launch speed: above 20 gives 3, above 1 gives 2, and
        // anything else keeps 1. Sound 7 plays on every arrow spawn.
        if (type == 7) {
            if (vheight > 20)
                s->cell = 3;
            else if (vheight > 1)
                s->cell = 2;
            SeBank::Play(7);
        }
        // These open on cell 0: the chain and the strike step their cells from there, and the
        // blast burns through cells 0 and 1 before it dies down.
        if (type == 12 || type == 13 || type == 53)
            s->cell = 0;
        return s;
    }
    return nullptr;
}

void UpdateShot(GameObject* s)
{
    if (s == nullptr)
        return;
    // Types 14, 15, 17 and 18 share the thrown routine, and types 41 and 63 share the pillar. Any
    // other type gets only the finish check below.
    switch (s->type) {
    case 7:
        UpdateArrow(s);
        break;
    case 8:
        UpdateLingering(s);
        break;
    case 9:
        UpdateHoming(s);
        break;
    case 10:
        UpdateFalling(s);
        break;
    case 11:
        UpdateWave(s);
        break;
    case 12:
        UpdateChain(s);
        break;
    case 13:
        UpdateStrike(s);
        break;
    case 14:
    case 15:
    case 17:
    case 18:
        UpdateThrown(s);
        break;
    case 16:
        UpdateBomb(s);
        break;
    case 41:
    case 63:
        UpdatePillar(s);
        break;
    case 50:
        UpdateEnemyShot(s);
        break;
    case 53:
        UpdateBlast(s);
        break;
    default:
        break;
    }
    // Finished shots are cleared and killed here. UpdateShots frees the entry once active reads 0.
    if (s->active == kFinished) {
        Clear(s);
        KillObject(s);
    }
}

void UpdateShots()
{
    // By index: a chain step may fill an entry further on, and that one moves this frame too.
    for (size_t i = 0; i < ShotObjects.size(); ++i) {
        GameObject* s = ShotObjects[i];
        if (s == nullptr)
            continue;
        UpdateShot(s);
        if (s->active == 0)
            ShotObjects[i] = nullptr;
    }
}
