#include "game/field/actors/merchant_machine.h"

#include <array>
#include <span>

#include "game/field/actors/job_machine.h"
#include "game/field/combat/shots.h"
#include "game/field/interface/particles.h"
#include "game/field/records/game_object.h"
#include "game/framework/se_bank.h"
#include "platform/rand/rand.h"

namespace {

constexpr int32_t kDustParticle = 3;

// 0..n-1 from the high bits of the generator, as every random pick of the skills takes it.
int32_t Random(int32_t n) { return plat::rand::rand() * n / 32768; }

void MoveToward0(int32_t& v)
{
    if (v > 0)
        --v;
    else if (v < 0)
        ++v;
}

struct Throw {
    int32_t type;
    int32_t reach; // forward of the merchant
    int32_t vheight;
};

// Indexed by a draw of 0..9: the odd rock most often, the bomb and the heavy pieces seldom.
constexpr std::array<Throw, 10> kThrows = { {
    { 14, 20, -23 },
    { 15, 20, -20 },
    { 15, 20, -20 },
    { 15, 20, -20 },
    { 15, 20, -20 },
    { 15, 20, -20 },
    { 16, 40, -18 },
    { 17, 40, -27 },
    { 17, 40, -27 },
    { 18, 40, -30 },
} };

void ThrowSkill(GameObject* p)
{
    if (p->actionTime % 3 == 2) {
        MoveToward0(p->vx);
        MoveToward0(p->vdepth);
    }
    if (p->frameIndex != 1 || p->actionTime != 0)
        return;
    const Throw& t = kThrows[static_cast<size_t>(Random(10))];
    // The throw leaves from a fixed height, however high the merchant is.
    SpawnShot(t.type, 1.0f, p->x + t.reach - 2 * t.reach * p->facing, -50, p->depth, 3 - 6 * p->facing, t.vheight, 0,
        p->facing, p, 1);
}

struct WaveShot {
    float power;
    int32_t depthOffset;
};

// The objects one wave sends by the merchant's stored level (the HUD shows level + 1, so a new
// merchant at 0 belongs to the first row); none above 99.
std::span<const WaveShot> WaveShots(int32_t level)
{
    static constexpr std::array<WaveShot, 1> kOne = { { { 1.0f, 0 } } };
    static constexpr std::array<WaveShot, 2> kTwo = { { { 0.7f, -20 }, { 0.7f, 20 } } };
    static constexpr std::array<WaveShot, 3> kThree = { { { 1.0f, 0 }, { 0.5f, -40 }, { 0.5f, 40 } } };
    static constexpr std::array<WaveShot, 4> kFour = { { { 0.8f, -20 }, { 0.8f, 20 }, { 0.5f, -60 }, { 0.5f, 60 } } };
    if (level <= 20)
        return kOne;
    if (level <= 40)
        return kTwo;
    if (level <= 60)
        return kThree;
    if (level <= 99)
        return kFour;
    return {};
}

float RandomSpeed() { return static_cast<float>(Random(20) - 10) / 10.0f; }

void GroundWaveSkill(GameObject* p)
{
    if (p->frameIndex == 1 && p->actionTime == 0) {
        for (const WaveShot& s : WaveShots(p->stats.level))
            SpawnShot(8, s.power, p->x + 65 - 130 * p->facing, 0, p->depth + s.depthOffset, 2 - 4 * p->facing, 0, 0,
                p->facing, p, 1);
        // He lunges after them and keeps the speed until the slide.
        p->vdepth = 0;
        p->vx = 5 - 10 * p->facing;
        return;
    }
    if (p->frameIndex != 4)
        return;
    if (p->actionTime == 0) {
        SeBank::Play(3);
        for (int i = 0; i < 5; ++i) {
            const float vx = RandomSpeed();
            const float vheight = RandomSpeed();
            const float vdepth = RandomSpeed();
            SpawnParticle(kDustParticle, 32, static_cast<float>(p->x + 60 - 120 * p->facing),
                static_cast<float>(p->height - 30), static_cast<float>(p->depth), vx, vheight, vdepth, Random(15), 0, 0,
                1, 0);
        }
    } else if (p->actionTime % 5 == 0) {
        p->vx += 2 * p->facing - 1;
    }
    // The slide runs down to a stop and never turns into a step backwards.
    if ((p->facing == 0 && p->vx < 0) || (p->facing != 0 && p->vx > 0))
        p->vx = 0;
}

void MerchantSkills(GameObject* p)
{
    if (p->action == 14)
        ThrowSkill(p);
    else if (p->action == 15)
        GroundWaveSkill(p);
}

} // namespace

void UpdateMerchant(GameObject* p)
{
    static const JobMachineForm form = [] {
        JobMachineForm f;
        f.combo = JobMachineForm::Combo::SameRowOnly;
        f.skills = MerchantSkills;
        return f;
    }();
    RunActionMachine(p, form);
}
