/*
 * A fixed pool of 256 particles plays short effects. SpawnParticle claims the first free slot.
 * UpdateDrawParticles runs once per layer each frame: it moves each particle by its type, draws
 * the cell chosen from age over life, then ages it and frees it when age reaches life, except that
 * exit arrows restart. Objects may point at a particle as their effect, so every freeing path
 * first clears those pointers in ObjectPool.
 */
#include "game/field/interface/particles.h"

#include <algorithm>
#include <cmath>

#include "game/field/interface/field_sprites.h"
#include "game/field/interface/field_sub_state.h"
#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/framework/se_bank.h"

std::array<Particle, kParticleCount> ParticlePool {};

namespace {

constexpr float kSparkTop = -70.0f;
// Sparks lose 14% of their speed each frame: vx 10 becomes 8.6.
constexpr float kSparkDrag = 0.86f;
// Played whenever a sword wave is spawned.
constexpr uint32_t kWaveSound = 32;

struct JobEffectSheet {
    int32_t number; // param0
    CellImage* sheet;
    int32_t dx, dy;
};

// The sordman's skill wave sits on the blade's reach; the level-up rings around the body.
const std::array<JobEffectSheet, 2>& JobEffectSheets()
{
    // Built once on first use; entries are matched against the particle's param0.
    static const std::array<JobEffectSheet, 2> sheets = { {
        { kJobEffectSordmanSkill, &FieldSheets.sordmanEffects[2], 11, -35 },
        { kJobEffectLevelUp, &FieldSheets.levelUp, 43, -25 },
    } };
    return sheets;
}

// An object keeps a pointer to the particle of its current effect; once that particle is gone
// the pointer must not reach whatever uses the slot next.
void ForgetEffect(const Particle* particle)
{
    for (GameObject& object : ObjectPool) {
        if (object.effect == particle)
            object.effect = nullptr;
    }
}

// Integer division spreads cells over the life. With life 30 and 16 cells, age 14 gives 224 / 30 =
// 7 and age 15 gives 240 / 30 = 8, so some cells show for one frame and others for two.
int32_t Cell(int32_t age, int32_t cells, int32_t life) { return age * cells / life; }
int32_t Cell16(const Particle& p) { return std::min(Cell(p.age, 16, p.life), 15); }

void Move(Particle& p)
{
    switch (p.type) {
    case kParticleRedSpark:
    case kParticleBlueSpark:
        p.x += p.vx;
        p.y += p.vy;
        p.z += p.vz;
        p.vx *= kSparkDrag;
        p.vy *= kSparkDrag;
        p.vz *= kSparkDrag;
        break;
    case kParticleHit:
        p.x += p.vx;
        p.y += p.vy;
        p.z += p.vz;
        break;
    case kParticleDust:
        p.x += p.vx;
        p.y += p.vy;
        // Dust moves in depth at half its velocity.
        p.z += p.vz / 2;
        break;
    case kParticleSordmanSlash:
        p.y += p.vy;
        break;
    default:
        break;
    }
}

void Draw(const Particle& p)
{
    FieldSpriteSheets& s = FieldSheets;
    // Field particles are placed relative to the camera, and their depth adds to their height on
    // screen. The game-over, game-clear and firework pictures below use raw x and y instead.
    const int32_t X = static_cast<int32_t>(p.x) - CameraX;
    const int32_t Y = static_cast<int32_t>(p.y) + static_cast<int32_t>(p.z) - CameraY;
    const bool flip = p.flip != 0;
    switch (p.type) {
    case kParticleRedSpark:
    case kParticleBlueSpark: {
        // Tenths of the cell size, in float: whole-number scales would only give 0 or 1.
        const float scale = static_cast<float>(p.param1) / 10.0f;
        CellImage& sheet = p.type == kParticleRedSpark ? s.kuraiRed : s.kuraiBlue;
        sheet.DrawCellScaled(X - 8, Y - 8, scale, scale, static_cast<uint32_t>(Cell16(p)), flip);
        break;
    }
    case kParticleHit:
        s.hitEffect.DrawCell(X - 64, Y - 64, static_cast<uint32_t>(Cell16(p)), flip, 0);
        break;
    case kParticleDust:
        s.suna.DrawCell(X - 25, Y - 36, static_cast<uint32_t>(Cell16(p)), false, 0);
        break;
    case kParticleSordmanSlash: {
        // The slash is drawn at x + vx rather than x, and only y moves.
        const int32_t cell = std::min(Cell(p.age, 15, p.life), 55);
        s.sordmanEffects[0].DrawCellScaled(
            static_cast<int32_t>(p.x + p.vx) - CameraX + 25, Y, 1.0f, 1.0f, static_cast<uint32_t>(cell), false);
        break;
    }
    case kParticleSordmanWave: {
        const int32_t cell = Cell(p.age, 8, p.life);
        // The last cells fade: in float, as whole-number steps would hold every cell at one half.
        const float alpha = cell <= 4 ? 1.0f : std::min(1.0f, static_cast<float>(8 - cell) / 20.0f + 0.5f);
        s.sordmanEffects[1].DrawCellAlpha(X - 10, Y, static_cast<uint32_t>(cell), false, alpha);
        break;
    }
    case kParticleJobEffect:
        for (const JobEffectSheet& entry : JobEffectSheets()) {
            if (entry.number == p.param0)
                entry.sheet->DrawCellAlpha(X + entry.dx - 75, Y + entry.dy - 75,
                    static_cast<uint32_t>(Cell(p.age, p.param1, p.life)), false, p.vz);
        }
        break;
    case kParticleGameOver:
        GameOverPicture.DrawCell(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), 0, false, 0);
        break;
    case kParticleGameClear:
        GameClearPicture.DrawCell(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), 0, false, 0);
        break;
    case kParticleFirework:
        // A param0 outside FireworkSheets draws nothing.
        if (p.param0 >= 0 && p.param0 < static_cast<int32_t>(FireworkSheets.size()))
            FireworkSheets[static_cast<size_t>(p.param0)].DrawCell(static_cast<int32_t>(p.x) - 118,
                static_cast<int32_t>(p.y) - 118, static_cast<uint32_t>(Cell(p.age, 14, p.life)), false, 0);
        break;
    case kParticleAcolyte0:
        s.acolyteEffects[0].DrawCellAlpha(X - 50, Y - 36, static_cast<uint32_t>(Cell(p.age, 12, p.life)), false, 0.25f);
        break;
    case kParticleAcolyte1:
    case kParticleAcolyte2:
    case kParticleAcolyte3: {
        struct Look {
            int32_t cells, dy;
            float alpha;
        };
        static constexpr std::array<Look, 3> kLooks = { { { 14, -40, 0.6f }, { 28, -80, 0.4f }, { 14, -80, 0.6f } } };
        // Types 12-14 give n = 1-3. The look comes from kLooks[n - 1] and the sheet from
        // acolyteEffects[n], centred on x.
        const auto n = static_cast<size_t>(p.type - kParticleAcolyte0);
        const Look& look = kLooks[n - 1];
        CellImage& sheet = s.acolyteEffects[n];
        sheet.DrawCellAlpha(X - sheet.GetCellWidth() / 2, Y + look.dy,
            static_cast<uint32_t>(Cell(p.age, look.cells, p.life)), false, look.alpha);
        break;
    }
    case kParticleArrowRain:
        s.archerEffect.DrawCellAlpha(X - s.archerEffect.GetCellWidth() / 2, Y - 250,
            static_cast<uint32_t>(Cell(p.age, 29, p.life)), false, 0.6f);
        break;
    case kParticleExitArrow:
        s.exitCursor.DrawCellAlpha(X - s.exitCursor.GetCellWidth() / 2, Y - s.exitCursor.GetCellHeight() / 2,
            static_cast<uint32_t>(Cell(p.age, 4, p.life) + 4 * p.param0), false, 0.6f);
        break;
    default: // 4 and unknown types show nothing
        break;
    }
}

} // namespace

void ClearParticles()
{
    // Object pointers are cleared before the pool is wiped, so no object keeps a pointer into a
    // reset slot.
    for (const Particle& particle : ParticlePool) {
        if (particle.active != 0)
            ForgetEffect(&particle);
    }
    ParticlePool.fill(Particle {});
}

Particle* SpawnParticle(int32_t type, int32_t life, float x, float y, float z, float vx, float vy, float vz,
    int32_t param0, int32_t param1, int32_t param2, int32_t layer, int32_t flip)
{
    // Cell divides by life, so a life below 1 is refused.
    if (life < 1)
        return nullptr;
    const auto free = std::find_if(
        ParticlePool.begin(), ParticlePool.end(), [](const Particle& particle) { return particle.active == 0; });
    if (free == ParticlePool.end())
        return nullptr;
    if ((type == kParticleRedSpark || type == kParticleBlueSpark) && y < kSparkTop)
        y = kSparkTop;
    *free = Particle { 1, type, 0, life, x, y, z, vx, vy, vz, param0, param1, param2, layer, flip };
    if (type == kParticleSordmanWave)
        SeBank::Play(kWaveSound);
    return &*free;
}

void UpdateDrawParticles(int32_t layer)
{
    for (Particle& particle : ParticlePool) {
        // A call with layer 0 takes only layer-0 particles; a call with any other layer takes
        // every non-zero layer.
        if (particle.active == 0 || (layer == 0) != (particle.layer == 0))
            continue;
        Move(particle);
        Draw(particle);
        // Ageing comes after drawing, so the first frame shows age 0 and the last shows age life -
        // 1.
        particle.age += 1;
        if (particle.age < particle.life)
            continue;
        // The exit arrows go round until the pool is cleared.
        if (particle.type == kParticleExitArrow) {
            particle.age = 0;
            continue;
        }
        ForgetEffect(&particle);
        particle = Particle {};
    }
}
