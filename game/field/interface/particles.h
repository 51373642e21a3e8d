#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Short animations from the effect sheets: hit sparks and dust, job skill effects, the exit
// arrows, the game-over and game-clear pictures and the fireworks. The field draws the pool twice
// a frame, behind the objects (layer 0) and in front of them (any other layer).
struct Particle {
    int32_t active = 0; // 0 free
    int32_t type = 0; // 0-16
    int32_t age = 0; // frames since creation
    int32_t life = 0; // frames to live
    float x = 0, y = 0, z = 0; // y is the height (screen y for the screen pictures), z the depth
    float vx = 0, vy = 0, vz = 0;
    int32_t param0 = 0, param1 = 0, param2 = 0;
    int32_t layer = 0;
    int32_t flip = 0;
};

inline constexpr size_t kParticleCount = 256;
extern std::array<Particle, kParticleCount> ParticlePool;

// Particle types.
enum ParticleType : int32_t {
    kParticleRedSpark = 0,
    kParticleBlueSpark = 1,
    kParticleHit = 2,
    kParticleDust = 3,
    kParticleNone = 4,
    kParticleSordmanSlash = 5,
    kParticleSordmanWave = 6,
    kParticleJobEffect = 7,
    kParticleGameOver = 8,
    kParticleGameClear = 9,
    kParticleFirework = 10,
    kParticleAcolyte0 = 11,
    kParticleAcolyte1 = 12,
    kParticleAcolyte2 = 13,
    kParticleAcolyte3 = 14,
    kParticleArrowRain = 15,
    kParticleExitArrow = 16,
};

// Sheets of the job effect particle (type 7) by its param0, with where the cell's top-left lies
// from the particle's point before the common -75 shift. Later jobs add rows.
inline constexpr int32_t kJobEffectSordmanSkill = 14;
inline constexpr int32_t kJobEffectLevelUp = 15;

// Frees every particle (field set-up and field changes).
void ClearParticles();
// Takes the first free particle. Null, with nothing changed, when all are in use or when life is
// below 1 (a particle's cells are counted over its life). Sparks are kept below height -70.
Particle* SpawnParticle(int32_t type, int32_t life, float x, float y, float z, float vx, float vy, float vz,
    int32_t param0, int32_t param1, int32_t param2, int32_t layer, int32_t flip);
// Moves, draws and ages the particles of a layer (0 behind the objects, 1 every other layer).
void UpdateDrawParticles(int32_t layer);
