/*
 * Tests the particle pool on a test device: the cell sequence over a life, exit arrows looping, a
 * full pool, spawn clamping and refusal, the layer split, spark drag and scaling, and objects
 * forgetting freed effects. Frame draws both layers between BeginFrame and EndFrame so pixels can
 * be read back. TearDown resets the sprite sheets the tests load.
 */
#include "game/field/interface/particles.h"

#include <cstring>

#include "game/field/interface/field_sprites.h"
#include "tests/support/field/field_draw_test_support.h"
#include "tests/support/field/field_test_support.h"

namespace {

using fieldtest::CellColour;
using fieldtest::LoadSolidSheet;

class ParticleTest : public fieldtest::FieldDeviceTest {
protected:
    void TearDown() override
    {
        ResetFieldSprites();
        fieldtest::FieldDeviceTest::TearDown();
    }

    static int CountActive()
    {
        int count = 0;
        for (const Particle& particle : ParticlePool)
            count += particle.active != 0 ? 1 : 0;
        return count;
    }

    // The frame's particles of both layers, drawn on a cleared back buffer.
    static void Frame()
    {
        BeginFrame();
        UpdateDrawParticles(0);
        UpdateDrawParticles(1);
        EndFrame();
    }
};

TEST_F(ParticleTest, ALifeOf30ShowsTheSixteenCellsOverThirtyFrames)
{
    // Each cell of the loaded sheet is one solid colour, CellColour(1, cell), so the pixel's
    // colour tells which cell was drawn.
    LoadSolidSheet(FieldSheets.hitEffect, "hit.png", 4, 4, 8, 8, 1);
    // Drawn with its cell's top-left 64 pixels up and left of the point (100, 40 + 60).
    ASSERT_NE(SpawnParticle(kParticleHit, 30, 164, 40, 60, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
    std::vector<uint32_t> cells;
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        for (uint32_t cell = 0; cell < 16; ++cell) {
            if (Pixel(102, 38) == CellColour(1, cell))
                cells.push_back(cell);
        }
        // The particle is freed in the 30th update, when its age reaches 30.
        EXPECT_EQ(CountActive(), frame < 29 ? 1 : 0) << "frame " << frame;
    }
    // The values are age x 16 / 30 for ages 0-29. Cell 7 appears once, because age 14 gives 7 and
    // age 15 already gives 8.
    const std::vector<uint32_t> expected
        = { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15 };
    EXPECT_EQ(cells, expected);
    Frame();
    // Once the particle is freed, the pixel shows the background again.
    EXPECT_EQ(Pixel(102, 38), kBackground);
}

TEST_F(ParticleTest, ExitArrowsGoRoundUntilTheParticlesAreCleared)
{
    Particle* arrow = SpawnParticle(kParticleExitArrow, 30, 80, -100, 320, 0, 0, 0, 1, 0, 0, 1, 0);
    ASSERT_NE(arrow, nullptr);
    // With life 30, the age wraps to 0 at 30, 60 and 90 updates, so 95 updates leave age 5.
    for (int frame = 0; frame < 95; ++frame)
        UpdateDrawParticles(1);
    EXPECT_EQ(arrow->active, 1);
    EXPECT_EQ(arrow->age, 5);
    // Resetting field combat empties the pool too.
    ResetFieldCombat();
    EXPECT_EQ(CountActive(), 0);

    ASSERT_NE(SpawnParticle(kParticleExitArrow, 30, 80, -100, 320, 0, 0, 0, 0, 0, 0, 1, 0), nullptr);
    ClearParticles();
    EXPECT_EQ(CountActive(), 0);
}

TEST_F(ParticleTest, AFullPoolCreatesNothing)
{
    for (size_t i = 0; i < kParticleCount; ++i)
        ASSERT_NE(SpawnParticle(kParticleNone, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
    // A byte copy of the full pool shows that a failed spawn changes nothing.
    const auto before = ParticlePool;
    EXPECT_EQ(SpawnParticle(kParticleHit, 10, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(std::memcmp(&before, &ParticlePool, sizeof before), 0);
    // One frees, the next takes its place.
    ParticlePool[7].active = 0;
    EXPECT_EQ(SpawnParticle(kParticleHit, 10, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0), &ParticlePool[7]);
}

TEST_F(ParticleTest, SparksStartNoHigherThan70AndLivesBelowOneCreateNothing)
{
    struct Case {
        int32_t type, life;
        float y;
        bool made;
        float expectedY;
    };
    // Sparks are clamped up to -70 and other types are not. Life 1 is the smallest life that is
    // accepted.
    const Case cases[] = {
        { kParticleRedSpark, 10, -100, true, -70 },
        { kParticleRedSpark, 10, -20, true, -20 },
        { kParticleBlueSpark, 10, -71, true, -70 },
        { kParticleHit, 10, -100, true, -100 },
        { kParticleHit, 1, 0, true, 0 },
        { kParticleHit, 0, 0, false, 0 },
        { kParticleExitArrow, -5, 0, false, 0 },
    };
    for (const Case& c : cases) {
        Particle* particle = SpawnParticle(c.type, c.life, 0, c.y, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(particle != nullptr, c.made) << c.type << " life " << c.life;
        if (particle != nullptr) {
            EXPECT_EQ(particle->y, c.expectedY) << c.type << " y " << c.y;
            EXPECT_EQ(particle->age, 0);
        }
    }
}

TEST_F(ParticleTest, EachLayerCallTakesItsOwnParticles)
{
    Particle* back = SpawnParticle(kParticleNone, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Particle* front = SpawnParticle(kParticleNone, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
    // Layer 3 is updated by the layer-1 call.
    Particle* other = SpawnParticle(kParticleNone, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0);
    UpdateDrawParticles(0);
    EXPECT_EQ(back->age, 1);
    EXPECT_EQ(front->age, 0);
    UpdateDrawParticles(1);
    EXPECT_EQ(back->age, 1);
    EXPECT_EQ(front->age, 1);
    EXPECT_EQ(other->age, 1);
}

TEST_F(ParticleTest, SparksMoveWithDragAndScaleByTenthsOfParam1)
{
    LoadSolidSheet(FieldSheets.kuraiRed, "red.png", 4, 4, 8, 8, 2);
    // Moved to x 70 first, then scaled 15 / 10 = 1.5: a 12-pixel square about (70 - 8, 70 - 8).
    Particle* spark = SpawnParticle(kParticleRedSpark, 100, 60, 30, 40, 10, 0, 0, 0, 15, 0, 0, 0);
    ASSERT_NE(spark, nullptr);
    Frame();
    EXPECT_FLOAT_EQ(spark->x, 70.0f);
    // 10 x 0.86 after one frame.
    EXPECT_FLOAT_EQ(spark->vx, 8.6f);
    int width = 0;
    for (int32_t x = 0; x < kScreenWidth; ++x)
        width += Pixel(x, 62) == CellColour(2, 0) ? 1 : 0;
    // An 8-pixel cell at scale 1.5 is 12 pixels wide.
    EXPECT_EQ(width, 12);
    // Pixels 56 and 67 are the square's opposite corners, six pixels either side of 62.
    EXPECT_EQ(Pixel(56, 56), CellColour(2, 0));
    EXPECT_EQ(Pixel(67, 67), CellColour(2, 0));
}

TEST_F(ParticleTest, AnObjectForgetsItsEffectOnceTheParticleIsFreed)
{
    GameObject* player = fieldtest::PlacePlayer(0, 100, 300);
    GameObject* other = fieldtest::PlacePlayer(1, 100, 300);
    player->effect = SpawnParticle(kParticleHit, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    UpdateDrawParticles(0);
    EXPECT_NE(player->effect, nullptr);
    // With life 2 the particle expires on the second update, and its object's pointer is cleared.
    UpdateDrawParticles(0);
    EXPECT_EQ(player->effect, nullptr) << "expired";
    // The slot taken again by an arrow is not the player's any more.
    Particle* arrow = SpawnParticle(kParticleExitArrow, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
    // The freed slot 0 is the first free one again, so the arrow takes it.
    EXPECT_EQ(arrow, &ParticlePool[0]);
    other->effect = arrow;
    ClearParticles();
    EXPECT_EQ(other->effect, nullptr) << "cleared";
}

} // namespace
