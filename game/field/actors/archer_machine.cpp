#include "game/field/actors/archer_machine.h"

#include <algorithm>
#include <array>

#include "game/field/actors/job_machine.h"
#include "game/field/actors/player_control.h"
#include "game/field/combat/shots.h"
#include "game/field/interface/particles.h"
#include "game/field/records/command_input.h"
#include "game/field/records/game_object.h"
#include "game/field/records/player_anim_table.h"
#include "game/field/records/player_sprite_set.h"
#include "game/framework/pad.h"
#include "game/framework/se_bank.h"
#include "platform/rand/rand.h"

namespace {

constexpr int32_t kArcher = 3;
constexpr int32_t kArrow = 7;
constexpr int32_t kArrowSound = 7;
constexpr int32_t kBoostParticle = kParticleArrowRain; // the archer's own effect sheet
// A save with a huge Dex would otherwise loop for ages over a 20-entry shot table.
constexpr int32_t kMaxRainArrows = 20;
constexpr int32_t kRainHeight = -180;

PlayerSpriteSet& SpriteSetOf(GameObject* p)
{
    static PlayerSpriteSet spare;
    return p->spriteSet != nullptr ? *p->spriteSet : spare;
}

void MoveToward0(int32_t& v)
{
    if (v > 0)
        --v;
    else if (v < 0)
        ++v;
}

// rand() scaled into 0..n-1.
int32_t Random(int32_t n) { return plat::rand::rand() * n / 32768; }

// Every arrow of the archer leaves through here; with the shot table full it is not made.
void SpawnArrow(float power, int32_t x, int32_t height, int32_t depth, int32_t vx, int32_t vheight, int32_t vdepth,
    GameObject* p, uint8_t attackFlag)
{
    SpawnShot(kArrow, power, x, height, depth, vx, vheight, vdepth, p->facing, p, attackFlag);
}

struct ArrowCell {
    int32_t cell;
    float power;
    uint8_t attackFlag;
    int32_t vheight; // kAimed: up when a direction is held
};
constexpr int32_t kAimed = -1;
constexpr std::array<ArrowCell, 11> kArrowCells = { {
    { 43, 1.0f, 1, kAimed },
    { 46, 1.0f, 1, kAimed },
    { 49, 1.0f, 1, kAimed },
    { 52, 1.0f, 1, kAimed },
    { 55, 1.5f, 2, kAimed },
    { 58, 1.5f, 2, kAimed },
    { 61, 2.0f, 2, kAimed },
    { 79, 1.0f, 1, 45 },
    { 82, 1.0f, 1, 45 },
    { 85, 1.0f, 2, 35 },
    { 88, 1.0f, 2, 35 },
} };

// Air shots skip their first frame; each one holds the archer up, less with every shot since he
// last landed, and pushes him back from it.
void AirShot(GameObject* p)
{
    if (p->moveState != kMoveInAir)
        return;
    if (p->frameIndex < 1) {
        p->frameIndex = 1;
        p->actionTime = 0;
    }
    if (p->actionTime != 1 || p->frameIndex != 1)
        return;
    PlayerSpriteSet& set = SpriteSetOf(p);
    set.airBounces += 1;
    if (p->vheight > 0)
        p->vheight -= 100 / (set.airBounces + 5);
    p->vheight = std::max(p->vheight, -20);
    if (p->action != 23)
        p->vx = p->vx / 2 - 2 + 4 * p->facing;
}

void Fan(GameObject* p)
{
    const int32_t k = std::max(1, 12 - p->stats.agi / 12);
    if (p->actionTime % 3 == 2) {
        MoveToward0(p->vx);
        MoveToward0(p->vdepth);
    }
    if (p->actionTime % k != 0)
        return;
    const int32_t x = p->x;
    const int32_t f = p->facing;
    const int32_t vx = 17 - 34 * f;
    if (p->frameIndex == 2) {
        SpawnArrow(1.0f, x - 60 + 120 * f, p->height - 40, p->depth + 15, vx, 0, 0, p, 3);
        SpawnArrow(1.0f, x, p->height - 40, p->depth, vx, 0, 0, p, 3);
        SpawnArrow(1.0f, x + 60 - 120 * f, p->height - 40, p->depth - 15, vx, 0, 0, p, 3);
        SeBank::Play(kArrowSound);
    }
    if (p->frameIndex != 5)
        return;
    // Higher levels add a wider pair, then a second pair above it.
    for (const int32_t level : { 20, 40 }) {
        if (p->stats.level < level)
            break;
        const int32_t height = p->height - 40 * (level / 20);
        SpawnArrow(1.0f, x + 30 - 60 * f, height, p->depth + 30, vx, 0, 2, p, 3);
        SpawnArrow(1.0f, x - 30 + 60 * f, height, p->depth - 30, vx, 0, -2, p, 3);
        SeBank::Play(kArrowSound);
    }
}

// Up to the rain height, hang there while the row's third frame lasts shooting steep arrows
// ahead, and fall like after a jump once the row ends.
void Rain(GameObject* p)
{
    if (p->frameIndex == 0 && p->actionTime == 0)
        p->vheight = -20;
    p->vheight += 1;
    p->height += p->vheight;
    p->vx = 0;
    p->vdepth = 0;
    const int32_t n = std::min(p->stats.dex / 20 + 1, kMaxRainArrows);
    const int32_t k = std::max(1, 10 - p->stats.agi / 12);
    if (p->frameIndex == 0 && p->height < kRainHeight) {
        p->frameIndex = 1;
        p->actionTime = 0;
    }
    if (p->frameIndex == 1)
        p->height = kRainHeight;
    if (p->frameIndex == 2) {
        p->height = kRainHeight;
        p->vheight = 0;
        if (p->actionTime % k == 0) {
            for (int32_t i = 0; i < n; ++i) {
                const int32_t vdepth = Random(9) - 4;
                const int32_t speed = 10 + Random(20);
                const int32_t depth = p->depth + 10 - Random(21);
                const int32_t x = p->x + 15 - Random(31);
                SpawnArrow(1.0f, x, p->height - 50, depth, speed * (1 - 2 * p->facing), 90, vdepth, p, 3);
            }
            SeBank::Play(kArrowSound);
        }
    }
    if (p->height > 0 && p->frameIndex > 0) {
        p->height = 0;
        p->action = kActionNone;
        p->moveState = kMoveStanding;
    }
}

// statChange holds agi, luk, vit, int, str, dex in that order.
void Boost(GameObject* p)
{
    p->vx = 0;
    p->vdepth = 0;
    if (p->frameIndex == 0 && p->actionTime == 0) {
        p->effect = SpawnParticle(kBoostParticle, 50, static_cast<float>(p->x), static_cast<float>(p->height),
            static_cast<float>(p->depth), 0.0f, 0.0f, 0.0f, 0, 0, 0, 1, 0);
        // Whatever blessing was on him gives way to the boost.
        RestoreStatChanges(p);
        StatBlock& s = p->stats;
        s.dex += 10;
        s.agi += 10;
        s.statChange[5] = 10;
        s.statChange[0] = 10;
        s.changeTimer = s.changeTimerStart = 2360;
        SeBank::Play(22);
    }
    const int32_t* cells = PlayerAnimCells(p->type, p->animRow);
    if (cells != nullptr && p->frameIndex >= 0 && p->frameIndex < kAnimFrames
        && p->actionTime == (cells - kAnimFrames)[p->frameIndex] - 1) {
        p->action = kActionNone;
        p->moveState = kMoveStanding;
    }
}

void ArcherSkills(GameObject* p)
{
    switch (p->action) {
    case 14:
        Fan(p);
        break;
    case 15:
        Rain(p);
        break;
    case 16:
        Boost(p);
        break;
    default:
        break;
    }
}

} // namespace

void UpdateArcher(GameObject* p)
{
    static const JobMachineForm form = [] {
        JobMachineForm f;
        f.attackStart = AirShot;
        f.attackSounds = false;
        f.friction = JobMachineForm::Friction::MoveStateThenEveryFifth;
        f.combo = JobMachineForm::Combo::SameRowEarly;
        f.skills = ArcherSkills;
        return f;
    }();
    RunActionMachine(p, form);
}

void ShootArrowCell(GameObject* p)
{
    if (p == nullptr || p->type != kArcher || p->actionTime != 1)
        return;
    const auto* entry
        = std::find_if(kArrowCells.begin(), kArrowCells.end(), [p](const ArrowCell& e) { return e.cell == p->cell; });
    if (entry == kArrowCells.end())
        return;
    int32_t vheight = entry->vheight;
    if (vheight == kAimed)
        vheight = PlayerDirHeld(p, kPadLeft) || PlayerDirHeld(p, kPadRight) ? -15 : 0;
    SpawnArrow(entry->power, p->x, p->height - 30, p->depth, 15 - 30 * p->facing, vheight, 0, p, entry->attackFlag);
}
