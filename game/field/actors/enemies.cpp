#include "game/field/actors/enemies.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "game/field/actors/field_map.h"
#include "game/field/actors/party.h"
#include "game/field/actors/player_control.h"
#include "game/field/combat/hit_resolution.h"
#include "game/field/combat/shots.h"
#include "game/field/records/enemy_anim_table.h"
#include "game/field/records/enemy_data.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "platform/rand/rand.h"

namespace {

constexpr int32_t kStand = 10;
constexpr int32_t kAttack = 11;
constexpr int32_t kHurt = 13;
constexpr int32_t kThief = 2;
constexpr int32_t kDiverHeight = -100; // where divers hang and look for prey

// An attack window: while open the object's attack box is checked against the players.
struct AttackWindow {
    int32_t forward, depthOffset, halfWidth, halfHeight, halfDepth;
    int32_t mulNum, mulDen;
    float knockForward, knockUp;
};

// 1 in n, on a fresh draw.
bool Chance(int32_t n) { return int64_t(plat::rand::rand()) * n < 32768; }
int32_t Draw() { return plat::rand::rand(); }
// A fresh draw scaled to 0..n-1.
int32_t DrawBelow(int32_t n) { return (Draw() * n) >> 15; }

int32_t Counter(const GameObject& o) { return o.action != kStand ? o.actionTime : o.moveTime; }

int32_t Duration(const GameObject& o, int32_t frame)
{
    const int32_t* row = EnemyAnimRow(o.type, o.animRow);
    if (row == nullptr || frame < 0 || frame >= kAnimFrames)
        return 0;
    return row[frame];
}

// The last tick of frame f of the current row.
bool FrameEnds(const GameObject& o, int32_t frame)
{
    return o.frameIndex == frame && Counter(o) == Duration(o, frame) - 1;
}
bool FirstTick(const GameObject& o, int32_t frame) { return o.frameIndex == frame && Counter(o) == 0; }
// Ends the current frame at this tick (the animation step moves on).
void EndFrame(GameObject* o)
{
    const int32_t d = Duration(*o, o->frameIndex);
    if (d <= 0)
        return;
    (o->action != kStand ? o->actionTime : o->moveTime) = d - 1;
}

int32_t Toward(int32_t from, int32_t to) { return from < to ? 1 : (from > to ? -1 : 0); }
int32_t Forward(const GameObject& o) { return o.facing == 1 ? -1 : 1; }

void Face(GameObject* o, const GameObject& target)
{
    if (target.x < o->x)
        o->facing = 1;
    else if (target.x > o->x)
        o->facing = 0;
}

void Stop(GameObject* o) { o->vx = o->vheight = o->vdepth = 0; }

bool Fightable(const GameObject* p)
{
    return p != nullptr && p->stats.hp != 0 && p->exitTarget == -1 && !(p->type == kThief && p->guardTimer > 0);
}

int64_t Distance(const GameObject& a, const GameObject& b)
{
    return std::llabs(int64_t(a.x) - b.x) + std::llabs(int64_t(a.depth) - b.depth);
}

// The routine's target, null when the chosen slot holds nobody: such an enemy has no one to face.
GameObject* Target(const GameObject& o)
{
    int32_t index = 0;
    ChooseTarget(&index, &o);
    return PartyObjects[size_t(index)];
}

void Gravity(GameObject* o)
{
    o->height += o->vheight / 2;
    if (o->height < 0)
        o->vheight += 1;
    if (o->height > 0) {
        o->height = 0;
        o->vheight = 0;
    }
    o->blinkTimer = 0;
}

// The shared hurt state: vx eases to 0; alive on the ground, frame 0 ends the hurt; dead, the
// death frame ends the object.
void Toward0(int32_t& v)
{
    if (v != 0)
        v += v > 0 ? -1 : 1;
}

void Hurt(GameObject* o, int32_t deathFrame, int32_t recoverFrame = 0, bool hovers = false)
{
    if (o->actionTime % 3 == 2)
        Toward0(o->vx);
    if (o->stats.hp == 0) {
        if (FrameEnds(*o, deathFrame))
            KillObject(o);
        return;
    }
    if ((hovers || o->height >= 0) && FrameEnds(*o, recoverFrame)) {
        o->action = kStand;
        o->frameIndex = 0;
        o->moveState = 0;
        o->actionTime = 0;
    }
}

int64_t Dx(const GameObject& a, const GameObject& b) { return std::llabs(int64_t(a.x) - b.x); }
int64_t Dd(const GameObject& a, const GameObject& b) { return std::llabs(int64_t(a.depth) - b.depth); }
bool InRange(const GameObject& a, const GameObject& b, int64_t x, int64_t d) { return Dx(a, b) < x && Dd(a, b) < d; }
// The frame that is ending at this tick, whichever it is.
bool AnyFrameEnds(const GameObject& o) { return FrameEnds(o, o.frameIndex); }

// The quicker kinds move by half their velocity once more every tick: in depth always, along x
// and up or down as asked.
void HalfStepMore(GameObject* o, bool alongX, bool upDown)
{
    if (alongX)
        o->x += o->vx / 2;
    o->depth += o->vdepth / 2;
    if (upDown)
        o->height += o->vheight / 2;
}

// The heavy ones' hurt: vx eases on every tick, not only every third.
void HurtEasingEveryTick(GameObject* o, int32_t deathFrame, int32_t recoverFrame = 0)
{
    if (o->actionTime % 3 != 2)
        Toward0(o->vx);
    Hurt(o, deathFrame, recoverFrame);
}

// Out of any other action it stands again; with nobody to target it stands still. True when it
// stands with a target to act on.
bool ReadyToAct(GameObject* o, const GameObject* target)
{
    if (o->action != kStand) {
        o->action = kStand;
        return false;
    }
    if (target == nullptr) {
        Stop(o);
        return false;
    }
    return true;
}

// An attack that aims once, on its first tick.
void AimOnFirstTick(GameObject* o, const GameObject* target)
{
    if (o->actionTime == 0 && target != nullptr)
        Face(o, *target);
}

// Standing: facing the target, it starts `action` in reach, else sets off with 1 in `odds` at the
// end of a frame.
void FaceAndStart(
    GameObject* o, const GameObject& target, int64_t reachX, int64_t reachDepth, int32_t action, int32_t odds)
{
    Stop(o);
    Face(o, target);
    if (InRange(*o, target, reachX, reachDepth))
        o->action = action;
    else if (AnyFrameEnds(*o) && Chance(odds))
        o->moveState = 1;
}

// The airborne frame of a hop towards the target: launched on its first tick, with a depth step
// below depthSpread; landing ends the frame.
void HopFrame(GameObject* o, const GameObject& target, int32_t lift, int32_t speed, int32_t depthSpread)
{
    if (FirstTick(*o, 1)) {
        o->vheight = lift;
        o->vx = speed * Forward(*o);
        o->vdepth = DrawBelow(depthSpread) * Toward(o->depth, target.depth);
    } else if (o->height >= 0) {
        EndFrame(o);
    }
}

// The frame after a hop's landing, standing: it strikes when it may, else with 1 in `odds` at the
// frame's end it stops hopping.
void AfterLanding(GameObject* o, int32_t frame, bool strikes, int32_t odds)
{
    Stop(o);
    if (strikes) {
        o->action = kAttack;
        o->moveState = 0;
    } else if (FrameEnds(*o, frame) && Chance(odds)) {
        o->moveState = 0;
    }
}

// The jump attack: up on frame 1 (the hopper also sidesteps), drifting back while falling;
// landing ends it.
void JumpAttack(GameObject* o, int32_t lift, bool sidesteps = false)
{
    if (o->frameIndex != 1) {
        Stop(o);
        return;
    }
    if (FirstTick(*o, 1)) {
        if (sidesteps)
            o->vdepth = 1 - DrawBelow(3);
        o->vheight = lift;
    } else if (o->height >= 0) {
        o->action = kStand;
        o->moveState = 0;
    }
    o->vx = o->vheight >= 0 ? -Forward(*o) : Forward(*o);
}

// Walking towards the target's depth with a random wobble; the faster it sidesteps, the slower
// it goes forward.
void Walk(GameObject* o, const GameObject& target, int32_t limit, int32_t speed)
{
    const int32_t step = DrawBelow(4);
    o->vdepth += target.depth > o->depth ? 2 - step : step - 2;
    o->vdepth = std::clamp(o->vdepth, -limit, limit);
    o->vx = (speed - std::abs(o->vdepth)) * Forward(*o);
}

const AttackWindow* WindowOf(const GameObject& o)
{
    static constexpr AttackWindow kHop { 0, 0, 40, 20, 32, 1, 1, 0, 0 };
    static constexpr AttackWindow kSmallHop { 0, 0, 40, 20, 32, 1, 1, 0, 0 };
    static constexpr AttackWindow kWideHop { 0, 0, 60, 20, 60, 1, 1, 0, 0 };
    static constexpr AttackWindow kDive { 0, 0, 16, 16, 16, 1, 1, 0, 0 };
    static constexpr AttackWindow kTiny { 0, 0, 10, 10, 10, 1, 1, 0, 0 };
    static constexpr AttackWindow kWalk37 { 0, 0, 16, 8, 16, 1, 1, 0, 0 };
    static constexpr AttackWindow kWalk { 0, 0, 15, 8, 12, 1, 1, 0, 0 };
    static constexpr AttackWindow kSwoop { 0, 0, 20, 9, 16, 1, 1, 0, 0 };
    static constexpr AttackWindow kStab { 22, 0, 8, 15, 8, 1, 1, 0, 0 };
    static constexpr AttackWindow kCharge { 50, 0, 34, 40, 16, 1, 1, 0, 0 };
    static constexpr AttackWindow kBurrow { 45, 0, 40, 40, 15, 1, 1, 0, 0 };
    static constexpr AttackWindow kJump { 25, 0, 25, 40, 16, 1, 1, 0, 0 };
    static constexpr AttackWindow kSlam { 0, 0, 100, 60, 80, 5, 1, 10.0f, -20.0f };
    static AttackWindow root {};
    const bool attacking = o.action == kAttack;
    switch (o.type) {
    case 32:
    case 42:
    case 43:
    case 59:
        return attacking && o.cell == 10 ? &kHop : nullptr;
    case 33:
        return attacking && o.cell == 2 ? &kSmallHop : nullptr;
    case 34:
        return attacking && o.cell == 2 ? &kWideHop : nullptr;
    case 35:
    case 48:
        return attacking ? &kDive : nullptr;
    case 36:
        return attacking ? &kTiny : nullptr;
    case 37:
        return attacking ? &kWalk37 : nullptr;
    case 38:
    case 39:
        return attacking ? &kWalk : nullptr;
    case 41:
    case 63:
        if (o.cell == 1)
            return nullptr;
        root = AttackWindow { 0, 0, 10, 5 * o.cell + 10, 8, 1, 1, 0, 0 };
        return &root;
    case 44:
    case 60:
        return attacking ? &kSwoop : nullptr;
    case 45:
    case 54:
    case 55:
        return attacking && o.cell != 8 ? &kStab : nullptr;
    case 46:
    case 56:
    case 57:
        return o.cell == 14 || o.cell == 15 ? &kCharge : nullptr;
    case 49:
        return attacking ? &kStab : nullptr;
    case 51:
        return attacking && o.cell == 11 ? &kBurrow : nullptr;
    case 58:
    case 61:
        return o.cell == 8 || o.cell == 9 ? &kJump : nullptr;
    case 64:
        return attacking && o.cell == 10 ? &kSlam : nullptr;
    default:
        return nullptr;
    }
}

void RunRoutine(GameObject* o)
{
    if (o->type >= 1000 && o->type <= 1003) {
        UpdateStill(o);
        return;
    }
    switch (o->type) {
    case 32:
    case 42:
    case 43:
    case 59:
    case 64:
        UpdateHopper(o);
        break;
    case 65:
        UpdateStill(o);
        break;
    case 37:
    case 38:
    case 39:
        UpdateWalker(o);
        break;
    case 45:
    case 54:
    case 55:
        UpdateSlowWalker(o);
        break;
    case 46:
    case 52:
    case 56:
    case 57:
        UpdateCharger(o);
        break;
    case 40:
    case 62:
        UpdateTurret(o);
        break;
    case 41:
    case 63:
        UpdateRoot(o);
        break;
    case 47:
        UpdateShooter(o);
        break;
    case 58:
    case 61:
        UpdateJumper(o);
        break;
    case 33:
    case 34:
        UpdateSmallHopper(o);
        break;
    case 51:
        UpdateBurrower(o);
        break;
    case 35:
    case 48:
        UpdateDiver(o);
        break;
    case 44:
    case 60:
        UpdateFlyer(o);
        break;
    case 49:
        UpdateFloater(o);
        break;
    default:
        break; // type 36 has no routine: it only ages, animates and moves by its velocity
    }
}

} // namespace

GameObject* SpawnEnemy(int32_t type, int32_t x, int32_t height, int32_t depth, int32_t facing, int32_t pad)
{
    GameObject* object = nullptr;
    for (GameObject*& slot : EnemyObjects) {
        if (slot != nullptr)
            continue;
        object = CreateObject(type, 0, kStand, x, height, depth, 0, 0, facing, pad, -1);
        if (object != nullptr) {
            slot = object;
            break;
        }
    }
    if (object == nullptr)
        return nullptr;
    object->animRow = 0;
    object->moveState = 0;
    object->action = kStand;
    object->moveTime = 0;
    object->actionTime = 0;
    object->spriteSet = nullptr;
    if (const StatBlock* stats = GetEnemyData().Find(type)) {
        object->stats = *stats;
    } else {
        // A cleared pool record would leave it with 0 HP: nobody could ever hit it.
        LogPrintRed("SpawnEnemy: the enemy table has no row for type %d; default stats", type);
        object->stats = StatBlock();
    }
    switch (type) {
    case 30:
    case 31:
    case 41:
        object->stats.hp = 0;
        Stop(object);
        break;
    case 35:
    case 44:
    case 60:
    case 48:
        object->height = -100;
        break;
    case 51:
        object->moveState = 5;
        break;
    case 63:
        object->stats.hp = 0;
        break;
    default:
        break;
    }
    return object;
}

void UpdateEnemies()
{
    for (GameObject*& enemy : EnemyObjects) {
        if (enemy == nullptr)
            continue;
        EnemyUpdate(enemy);
        if (enemy->active == 0)
            enemy = nullptr;
    }
}

void ChooseTarget(int32_t* index, const GameObject* object)
{
    *index = 0;
    bool moved = false;
    for (size_t slot = 1; slot < PartyObjects.size(); ++slot) {
        const GameObject* candidate = PartyObjects[slot];
        if (!Fightable(candidate))
            continue;
        if (!moved && !Fightable(PartyObjects[0])) {
            *index = int32_t(slot);
            moved = true;
            continue;
        }
        moved = true;
        const GameObject* current = PartyObjects[size_t(*index)];
        if (current == nullptr || Distance(*object, *current) > Distance(*object, *candidate))
            *index = int32_t(slot);
    }
}

void EnemyUpdate(GameObject* o)
{
    const int32_t lastAction = o->action;
    const int32_t lastMoveState = o->moveState;
    if (o->cell == 0) {
        o->moveState = 0;
        o->action = kStand;
        o->frameIndex = 0;
    }
    RunRoutine(o);
    if (o->active == 0)
        return;
    o->guardTimer = o->type == 52 ? 10 : 0;
    if (o->stats.changeTimer == 1)
        RestoreStatChanges(o);
    if (o->stats.changeTimer > 0)
        o->stats.changeTimer -= 1;
    if (o->action != kStand)
        o->actionTime += 1;
    o->moveTime += 1;
    if (o->action != lastAction)
        o->actionTime = 0;
    if (o->action != lastAction || o->moveState != lastMoveState) {
        const int32_t actionTime = o->actionTime;
        ResetAnimation(o, o->action != kStand ? o->action : o->moveState);
        o->actionTime = actionTime; // a new move state under the same action keeps its time
    }
    StepAnimation(o, o->action != kStand ? &o->actionTime : &o->moveTime);
    if (o->active == 0)
        return;
    // In town nothing may wander off, whatever its routine asked for: the velocities go before
    // the move rather than after it, where a frame's step would already have been taken.
    if (CurrentStage == 0)
        Stop(o);
    MoveInField(o);
    if (CurrentStage == 0)
        Stop(o);
    if (const AttackWindow* w = WindowOf(*o)) {
        ResolveHit(o, w->forward, w->depthOffset, w->halfWidth, w->halfHeight, w->halfDepth, w->mulNum, w->mulDen,
            w->knockForward, w->knockUp);
    } else {
        // Once the window is shut, nothing this object hit stays marked, however it was shut: a
        // hit that knocks it out of its swing changes its action before its next frame starts, and
        // the window it had open can no longer be seen from there.
        ClearHitsBy(o, o->type);
    }
}

void UpdateHopper(GameObject* o)
{
    GameObject* target = Target(*o);
    if (o->action == kHurt) {
        // Knocked into the air, the hurt pose holds until it lands.
        if (o->height < 0 && o->frameIndex == 0)
            o->actionTime = 0;
        Hurt(o, 5);
    } else if (o->action == kAttack) {
        JumpAttack(o, -7, true);
    } else if (ReadyToAct(o, target)) {
        const int64_t dx = Dx(*o, *target);
        const int64_t dd = Dd(*o, *target);
        if (o->moveState == 0) {
            Stop(o);
            Face(o, *target);
            if (dx < 50 && dd < 30) {
                if (Chance(20))
                    o->action = kAttack;
            } else if (o->frameIndex % 3 == 0 && FrameEnds(*o, o->frameIndex) && Chance(2)) {
                o->moveState = 1;
            }
        } else if (o->frameIndex == 1) {
            HopFrame(o, *target, -5, 3, 2);
        } else if (o->frameIndex == 2) {
            AfterLanding(o, 2, FirstTick(*o, 2) && dx < 40 && dd < 20, 4);
        }
    }
    if (o->type == 59)
        HalfStepMore(o, true, true);
    Gravity(o);
}

void UpdateStill(GameObject* o)
{
    o->vx = 0;
    o->vheight = 0;
    GameObject* target = Target(*o);
    if (o->action == kHurt) {
        Hurt(o, o->type == 65 ? 2 : 4);
    } else if (o->action == kAttack) {
        AimOnFirstTick(o, target);
    } else if (o->action != kStand) {
        o->action = kStand;
    }
    Gravity(o);
}

namespace {

// What sets the walkers and the slow walkers apart: how they die and attack, how they set off
// (the walkers sometimes the wrong way), how fast they walk and how often they stop or strike.
struct WalkerKind {
    int32_t deathFrame;
    bool jumps; // a jump attack, else a stab standing still
    int32_t startOdds;
    bool mayTurn;
    int32_t sidestepLimit, speed;
    int32_t stopOdds, strikeOdds;
};

void UpdateWalking(GameObject* o, const WalkerKind& k)
{
    GameObject* target = Target(*o);
    if (o->action == kHurt) {
        Hurt(o, k.deathFrame);
    } else if (o->action == kAttack) {
        if (k.jumps)
            JumpAttack(o, -6);
        else
            Stop(o);
    } else if (ReadyToAct(o, target)) {
        if (o->moveState == 0) {
            Stop(o);
            if (InRange(*o, *target, 40, 20)) {
                if (Chance(5))
                    o->action = kAttack;
            } else {
                Face(o, *target);
                if (AnyFrameEnds(*o) && Chance(k.startOdds)) {
                    o->moveState = 1;
                    if (k.mayTurn && DrawBelow(7) >= 5)
                        o->facing = 1 - o->facing;
                }
            }
        } else {
            Walk(o, *target, k.sidestepLimit, k.speed);
            if (AnyFrameEnds(*o) && Chance(k.stopOdds))
                o->moveState = 0;
            else if (InRange(*o, *target, 40, 20) && Chance(k.strikeOdds))
                o->action = kAttack;
        }
    }
    Gravity(o);
}

} // namespace

void UpdateWalker(GameObject* o) { UpdateWalking(o, WalkerKind { 1, true, 10, true, 5, 8, 8, 5 }); }

void UpdateSlowWalker(GameObject* o) { UpdateWalking(o, WalkerKind { 2, false, 3, false, 3, 5, 10, 3 }); }

void UpdateCharger(GameObject* o)
{
    constexpr int32_t kWindUp = 12;
    GameObject* target = Target(*o);
    if (o->action == kHurt) {
        HurtEasingEveryTick(o, 2, 1);
    } else if (o->action == kWindUp) {
        Toward0(o->vx);
        Toward0(o->vdepth);
        if (o->type == 52 ? FrameEnds(*o, 2) : AnyFrameEnds(*o))
            o->action = kAttack;
    } else if (o->action == kAttack) {
        Stop(o);
        if (o->type == 52 && FirstTick(*o, 4))
            SpawnShot(
                53, 1.0f, o->x - 140 * o->facing + 70, o->height + 60, o->depth, 0, 0, 0, o->facing, o, o->attackFlag);
    } else if (ReadyToAct(o, target)) {
        if (o->moveState == 0) {
            FaceAndStart(o, *target, 95, 25, kWindUp, 5);
        } else {
            const int32_t offset = target->depth - o->depth;
            const int32_t size = offset > 80 ? 3 : offset > 50 ? 2 : offset > 20 ? 1 : 0;
            const int32_t sizeUp = offset < -80 ? 3 : offset < -50 ? 2 : offset < -20 ? 1 : 0;
            o->vdepth = size - sizeUp;
            o->vx = (3 - std::abs(o->vdepth)) * Forward(*o);
            if (InRange(*o, *target, 95, 25))
                o->action = kWindUp;
            else if (AnyFrameEnds(*o) && Chance(10))
                o->moveState = 0;
        }
    }
    if (o->type == 52)
        HalfStepMore(o, true, false);
    Gravity(o);
}

void UpdateTurret(GameObject* o)
{
    GameObject* target = Target(*o);
    const bool inRange = target != nullptr && InRange(*o, *target, 200, 100);
    if (o->action == kHurt) {
        HurtEasingEveryTick(o, 2);
    } else if (o->action == kAttack) {
        Stop(o);
        if (FirstTick(*o, 7) && target != nullptr)
            SpawnShot(o->type == 40 ? 41 : 63, 1.0f, target->x, 0, target->depth, 0, 0, 0, o->facing, o, o->attackFlag);
        if (FrameEnds(*o, 12)) {
            if (inRange) {
                // Another round: the tick that follows starts the row over.
                o->frameIndex = 0;
                o->actionTime = -1;
            } else {
                o->action = kStand;
                o->moveState = 0;
            }
        }
    } else if (ReadyToAct(o, target)) {
        Stop(o);
        Face(o, *target);
        if (inRange)
            o->action = kAttack;
    }
    Gravity(o);
}

void UpdateRoot(GameObject* o)
{
    o->moveState = 0;
    o->action = kStand;
    if (FirstTick(*o, 0)) {
        const GameObject* nearest = nullptr;
        for (const GameObject* p : PartyObjects) {
            if (p != nullptr && (nearest == nullptr || Dx(*o, *p) < Dx(*o, *nearest)))
                nearest = p;
        }
        if (nearest != nullptr)
            Face(o, *nearest);
    }
    Gravity(o);
}

void UpdateShooter(GameObject* o)
{
    // It keeps its distance, so it lines up with whoever is nearest in depth.
    GameObject* target = nullptr;
    for (GameObject* p : PartyObjects) {
        if (Fightable(p) && (target == nullptr || Dd(*o, *p) < Dd(*o, *target)))
            target = p;
    }
    if (o->action == kHurt) {
        Hurt(o, 3);
    } else if (o->action == kAttack) {
        Stop(o);
        if (o->frameIndex == 3 && o->actionTime == 3)
            SpawnShot(
                50, 1.0f, o->x - 100 * o->facing + 50, o->height - 30, o->depth, 0, 0, 0, o->facing, o, o->attackFlag);
    } else if (ReadyToAct(o, target)) {
        if (o->moveState == 0) {
            Stop(o);
            Face(o, *target);
            const int64_t dx = Dx(*o, *target);
            if (dx > 200 && dx < 300 && Dd(*o, *target) < 30)
                o->action = kAttack;
            else if (FrameEnds(*o, 0) && Chance(2))
                o->moveState = 1;
        } else {
            const int64_t dx = Dx(*o, *target);
            if (o->frameIndex == 0) {
                Stop(o);
                if (FrameEnds(*o, 0)) {
                    if (dx < 150) {
                        Face(o, *target);
                        o->facing = 1 - o->facing;
                    } else if (dx > 350) {
                        Face(o, *target);
                    } else if (Chance(3)) {
                        o->facing = 1 - o->facing;
                    }
                }
            } else if (FirstTick(*o, 1)) {
                o->vdepth = (3 - DrawBelow(3)) * Toward(o->depth, target->depth);
                o->vx = 3 * Forward(*o);
            }
            if (dx < 350 && Dd(*o, *target) < 30 && Chance(10)) {
                Face(o, *target);
                o->action = kAttack;
            } else if (FrameEnds(*o, 1) && Chance(10)) {
                o->moveState = 0;
            }
        }
    }
    Gravity(o);
}

void UpdateJumper(GameObject* o)
{
    GameObject* target = Target(*o);
    if (o->action == kHurt) {
        Hurt(o, 2);
    } else if (o->action == kAttack) {
        AimOnFirstTick(o, target);
    } else if (ReadyToAct(o, target)) {
        if (o->moveState == 0) {
            // It does not turn while idle: it aims itself when it jumps.
            Stop(o);
            if (InRange(*o, *target, 50, 20))
                o->action = kAttack;
            else if (AnyFrameEnds(*o) && Chance(8))
                o->moveState = 1;
        } else if (o->frameIndex == 1) {
            if (FirstTick(*o, 1))
                Face(o, *target); // aimed as it leaves the ground
            HopFrame(o, *target, o->type == 61 ? -5 : -7, 5, 3);
        } else if (o->frameIndex == 3) {
            AfterLanding(o, 3, InRange(*o, *target, 50, 20), 4);
        }
    }
    if (o->type == 61)
        HalfStepMore(o, false, true);
    Gravity(o);
}

void UpdateSmallHopper(GameObject* o)
{
    GameObject* target = Target(*o);
    if (o->action == kHurt) {
        // A defeated one makes a last hop before it goes.
        if (o->stats.hp == 0 && o->frameIndex == 1 && o->actionTime == 1)
            o->vheight = -7;
        Hurt(o, 1);
    } else if (o->action == kAttack) {
        JumpAttack(o, -6);
    } else if (ReadyToAct(o, target)) {
        if (o->moveState == 0) {
            FaceAndStart(o, *target, 40, 20, kAttack, 4);
        } else if (o->frameIndex == 0) {
            Face(o, *target);
        } else if (o->frameIndex == 1) {
            HopFrame(o, *target, -3, 5, 3);
        } else if (o->frameIndex == 2) {
            AfterLanding(o, 2, InRange(*o, *target, 40, 20), 3);
        }
    }
    Gravity(o);
}

void UpdateBurrower(GameObject* o)
{
    constexpr int32_t kUnder = 5;
    constexpr int32_t kEmerging = 2;
    GameObject* target = Target(*o);
    if (o->action == kHurt) {
        o->vx = o->vx > 1 ? 1 : (o->vx < -1 ? -1 : 0);
        Hurt(o, 4);
    } else if (o->action == kAttack) {
        // The row plays the bite; its end marker brings it back.
    } else if (ReadyToAct(o, target)) {
        if (o->moveState == 0) {
            FaceAndStart(o, *target, 90, 30, kAttack, 3);
        } else if (o->moveState == 1) {
            Stop(o);
            if (FrameEnds(*o, 1))
                o->moveState = kUnder;
        } else if (o->moveState == kUnder) {
            o->vx = Dx(*o, *target) >= 30 ? Toward(o->x, target->x) : 0;
            o->vdepth = Dd(*o, *target) >= 15 ? Toward(o->depth, target->depth) : 0;
            Face(o, *target);
            if (InRange(*o, *target, 30, 15))
                o->moveState = kEmerging;
        } else if (o->moveState == kEmerging) {
            Stop(o);
            // Out of the ground it stands and fights again once its emerge row has played: a looping
            // row would otherwise leave it up and harmless for good.
            if (FrameEnds(*o, 2))
                o->moveState = 0;
        }
    }
    Gravity(o);
}

void UpdateDiver(GameObject* o)
{
    GameObject* target = Target(*o);
    // Back to the hover height: up from below it, and down again from above it. The climb after
    // a dive ends a little above it, and a hit in the air can throw it higher; the dive starts
    // only at the hover height, so a diver left above it would never dive again.
    auto rise = [o](int32_t by) {
        if (o->height > kDiverHeight)
            o->height = std::max(o->height - by, kDiverHeight);
        else if (o->height < kDiverHeight)
            o->height = std::min(o->height + by, kDiverHeight);
    };
    auto diveTest = [o](const GameObject& t) {
        if (o->height == kDiverHeight && InRange(*o, t, 30, 20)) {
            o->moveState = 2;
            o->exitTarget = 0;
        }
    };
    if (o->action == kHurt) {
        Hurt(o, 1);
        Gravity(o);
        return;
    }
    if (o->action == kAttack) {
        o->vheight -= 2;
        o->height += o->vheight;
        o->vx += Forward(*o);
        if (o->vheight <= 0) {
            o->moveState = 4;
            o->action = kStand;
        }
    } else if (ReadyToAct(o, target)) {
        if (o->moveState == 0) {
            Stop(o);
            Face(o, *target);
            rise(2);
            if (AnyFrameEnds(*o) && Chance(5))
                o->moveState = 1;
            diveTest(*target);
        } else if (o->moveState == 1) {
            rise(1);
            if (AnyFrameEnds(*o)) {
                if (Chance(10)) {
                    o->vx = DrawBelow(5) * Forward(*o);
                    o->vdepth = DrawBelow(3) * Toward(o->depth, target->depth);
                }
                if (Chance(10) && DrawBelow(3) >= 2)
                    o->moveState = 0;
            }
            diveTest(*target);
        } else if (o->moveState == 2) {
            Face(o, *target);
            Stop(o);
            o->exitTarget += 1;
            if (o->exitTarget > 15) {
                o->vheight = 10;
                o->vx = 2 * Forward(*o);
                o->action = kAttack;
            }
        } else if (o->moveState == 4) {
            o->height -= 3;
            o->vx = -8 * Forward(*o);
            if (o->height < kDiverHeight) {
                o->moveState = 0;
                Stop(o);
            }
        } else {
            // A hurt that ended in the air leaves the air state behind, which has no routine
            // here: idle, and so back to the hover height.
            o->moveState = 0;
        }
    }
    o->blinkTimer = 0;
}

void UpdateFlyer(GameObject* o)
{
    // It keeps to one side of its prey, 120 pixels off, to swoop in from there.
    GameObject* target = nullptr;
    int64_t best = 0;
    for (GameObject* p : PartyObjects) {
        if (!Fightable(p))
            continue;
        const int64_t off = int64_t(o->x) - p->x;
        const int64_t cost = Dd(*o, *p) + std::min(std::llabs(off + 120), std::llabs(off - 120));
        if (target == nullptr || cost < best) {
            target = p;
            best = cost;
        }
    }
    if (o->action == kHurt) {
        if (o->height < 0) {
            o->vheight += 1;
        } else {
            o->height = 0;
            o->vx = 0;
        }
        Hurt(o, 1);
    } else if (o->action == kAttack) {
        if (o->actionTime % 6 == 5)
            o->vheight -= 1;
        if (o->height <= -80 && o->vheight < 0) {
            o->moveState = 0;
            o->action = kStand;
        }
    } else if (ReadyToAct(o, target)) {
        if (o->moveState == 0) {
            o->vx = o->vdepth = 0;
            if (o->height < -79) {
                o->vheight = 0;
                Face(o, *target);
                if (AnyFrameEnds(*o) && Chance(5))
                    o->moveState = 1;
            } else {
                o->vheight = -2;
            }
        } else if (o->moveState == 1) {
            o->vheight = std::clamp(o->vheight + 1 - DrawBelow(3), -3, 3);
            o->vdepth = Dd(*o, *target) < 15 ? 0 : 2 * Toward(o->depth, target->depth);
            o->vx = (5 - std::abs(o->vdepth - 1)) * Forward(*o);
            const int64_t off = int64_t(o->x) - target->x;
            const bool beside = off > 0 ? std::llabs(off - 130) < 30 : std::llabs(off + 130) < 30;
            if (beside && Dd(*o, *target) < 100)
                o->moveState = 2;
            else if (AnyFrameEnds(*o) && Chance(20))
                o->moveState = 0;
        } else if (o->moveState == 2) {
            Face(o, *target);
            o->vheight = -2;
            o->vx = o->vdepth = 0;
            if (o->height < -130) {
                o->vheight = 5;
                o->vx = 7 * Forward(*o);
                o->vdepth = Dd(*o, *target) >= 30 ? 2 * Toward(o->depth, target->depth) : 0;
                o->action = kAttack;
                o->moveState = 0;
            }
        }
    }
    o->height += o->vheight;
    if (o->action == kStand && o->moveState == 1)
        o->height = std::clamp(o->height, -130, -80);
    if (o->height > 0) {
        o->height = 0;
        o->vheight = 0;
    }
    o->blinkTimer = 0;
}

void UpdateFloater(GameObject* o)
{
    GameObject* target = Target(*o);
    if (o->action == kHurt) {
        // It never touches the ground: its hover height counts as standing, or a hit would keep
        // it reeling for the whole hurt row.
        Hurt(o, 5, 0, true);
    } else if (o->action == kAttack) {
        if (FirstTick(*o, 0) && target != nullptr) {
            o->vx = 5 * Toward(o->x, target->x);
            o->vdepth = DrawBelow(3) * Toward(o->depth, target->depth);
            o->vheight = 0;
            Face(o, *target);
        }
    } else if (ReadyToAct(o, target)) {
        if (o->moveState == 0) {
            Stop(o);
            if (InRange(*o, *target, 100, 40) && Chance(30))
                o->action = kAttack;
            else if (AnyFrameEnds(*o) && Chance(5))
                o->moveState = 1 + (Draw() >> 14);
        } else {
            if (Counter(*o) == 0 && Chance(3)) {
                const int32_t r = Draw();
                o->vdepth = ((r * 5) >> 15) - 2 + Toward(o->depth, target->depth);
                const int32_t span = std::abs(o->vdepth) == 3 ? 2 : (std::abs(o->vdepth) == 2 ? 3 : 4);
                o->vx = ((r * span) >> 15) * Toward(o->x, target->x);
                if (o->vx < 0)
                    o->facing = 1;
                else if (o->vx > 0)
                    o->facing = 0;
            }
            if (AnyFrameEnds(*o) && Chance(7)) {
                if (!Chance(3))
                    o->moveState = 0;
            } else if (InRange(*o, *target, 100, 40) && Chance(o->moveState == 1 ? 3 : 30)) {
                o->action = kAttack;
            }
        }
    }
    // It hangs in the air at one height whatever it does.
    o->height = -20;
    o->vheight = 0;
    o->blinkTimer = 0;
}
