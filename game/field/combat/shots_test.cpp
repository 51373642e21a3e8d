/*
 * Tests for the shots module. Each test puts enemies or players in place, makes shots with
 * SpawnShot and steps them with UpdateShots, one call per play frame. It then checks lost HP, the
 * shot's cell and speed, played sounds, and whether the shot is still listed in ShotObjects.
 * ShotObjects, the enemy and party tables, the camera and the object pool are shared state. So
 * tests that run several cases clear the tables and kill their objects between cases, and each new
 * case starts from entry 0 again.
 */
#include "game/field/combat/shots.h"

#include <gtest/gtest.h>
#include <vector>

#include "game/field/combat/hit_resolution.h"
#include "game/field/records/hit_list.h"
#include "game/framework/option_switches.h"
#include "game/framework/se_bank.h"
#include "tests/support/field/field_test_support.h"

namespace {

using fieldtest::PlacePlayer;

class ShotTest : public fieldtest::OptionsFieldTest {
protected:
    void SetUp() override
    {
        OptionsFieldTest::SetUp();
        // The view checks below depend on this: with the camera at 0, arrows at x 735 or -95 fall
        // outside the view and end.
        CameraX = 0;
    }
    // A tough enemy standing on the ground, so every hit shows as lost HP.
    static GameObject* PlaceEnemy(size_t slot, int32_t x, int32_t depth = 300, int32_t type = 40)
    {
        // The type is 40 unless a test asks for another; the strike test passes 52, a type it
        // expects never to reel.
        GameObject* enemy = CreateObject(type, 0, 10, x, 0, depth, 0, 0, 1, 0, -1);
        // The HP is so large that no hit can kill the enemy, so the damage a test reads is simply
        // 100000 minus the current HP.
        enemy->stats.hp = enemy->stats.maxHp = 100000;
        EnemyObjects[slot] = enemy;
        return enemy;
    }
    static GameObject* Shot(int32_t type, int32_t x, int32_t height, int32_t vx, int32_t vheight,
        GameObject* shooter = nullptr, uint8_t attackFlag = 1, float power = 1.0f, int32_t facing = 0)
    {
        // Depth is fixed at 300 with no depth speed, the same depth PlaceEnemy uses by default, so
        // shots and enemies share a lane unless a test says otherwise.
        return SpawnShot(type, power, x, height, 300, vx, vheight, 0, facing, shooter, attackFlag);
    }
    // A shot is alive only while its pointer sits in ShotObjects. UpdateShots nulls the entry when
    // a shot ends, but the object itself can still be read afterwards, as the active check in the
    // first-target test does.
    static bool Alive(const GameObject* s)
    {
        for (const GameObject* entry : ShotObjects) {
            if (entry == s)
                return true;
        }
        return false;
    }
    static int CountShots(int32_t type)
    {
        int n = 0;
        for (const GameObject* s : ShotObjects)
            n += s != nullptr && s->type == type ? 1 : 0;
        return n;
    }
};

// The spawn cell depends only on the climb: 0, -10 and -3 give cell 1, 10 gives 2, and 25 or more
// gives 3. After one frame the cell also follows the attack flag: with flag 0 or 1 and a climb of
// 45 the cell is 4, with flag 2 it is 10, and flags 3 and 9 both give 14.
TEST_F(ShotTest, ArrowCellsFollowTheirClimbAndPower)
{
    const struct {
        int32_t vheight;
        uint8_t attackFlag;
        int32_t spawnCell, cell;
    } cases[] = {
        { 0, 1, 1, 2 },
        { -10, 1, 1, 1 },
        { -3, 1, 1, 2 },
        { 10, 1, 2, 2 },
        { 25, 1, 3, 3 },
        { 45, 1, 3, 4 },
        { 65, 1, 3, 5 },
        { 0, 3, 1, 14 },
        { 45, 2, 3, 10 },
        { 0, 0, 1, 2 },
        { 0, 9, 1, 14 },
    };
    for (const auto& c : cases) {
        GameObject* arrow = Shot(7, 300, -60, 15, c.vheight, nullptr, c.attackFlag);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->cell, c.spawnCell) << c.vheight;
        UpdateShots();
        EXPECT_EQ(arrow->cell, c.cell) << c.vheight << " flag " << int(c.attackFlag);
        EXPECT_EQ(arrow->vheight, c.vheight) << "an arrow flies straight";
        // The table is emptied before the arrow is killed so that no freed object stays listed,
        // and so the next case gets entry 0 again.
        ShotObjects.fill(nullptr);
        KillObject(arrow);
    }
}

TEST_F(ShotTest, ArrowsLeaveTheViewTheDepthsAndTheGround)
{
    // The trailing comments trace the height at -15, 0 and then 15. The arrow survives at exactly
    // 0 and ends only once it is below the ground line.
    GameObject* falling = Shot(7, 300, -30, 15, 45);
    UpdateShots(); // -15
    UpdateShots(); // 0
    EXPECT_TRUE(Alive(falling));
    UpdateShots(); // 15: below the ground line
    EXPECT_FALSE(Alive(falling));

    const struct {
        int32_t x, depth, vx;
    } gone[] = { { 735, 300, 15 }, { -95, 300, -15 }, { 300, 200, 0 }, { 300, 490, 0 } };
    for (const auto& c : gone) {
        GameObject* arrow = SpawnShot(7, 1.0f, c.x, -30, c.depth, c.vx, 0, 0, 0, nullptr, 1);
        UpdateShots();
        EXPECT_FALSE(Alive(arrow)) << c.x << " " << c.depth;
    }
    // With the camera at 1000, x 1700 still lies in view, so the view's bounds follow CameraX
    // rather than fixed world positions.
    CameraX = 1000;
    GameObject* far = Shot(7, 1700, -30, 15, 0);
    UpdateShots();
    EXPECT_TRUE(Alive(far)) << "the view moves with the camera";
}

TEST_F(ShotTest, AnArrowsPowerIsBothItsMultiplierAndItsDamageFactor)
{
    GameObject* player = PlacePlayer(0, 100, 300, 3);
    player->stats.str = 50;
    GameObject* enemy = PlaceEnemy(0, 330);
    enemy->stats.vit = 0;
    // The damage is the formula value times power cut to an integer. A power of 1.5 therefore
    // multiplies by 1 and does the same damage as 1.0, while 2.0 doubles it.
    for (float power : { 1.0f, 1.5f, 2.0f }) {
        // The hit's damage as the formula gives it for this shot, drawn from the same seed.
        GameObject* arrow = Shot(7, 300, -30, 15, 0, player, 1, power);
        // The arrow is moved by one step of vx, to where it will be when it hits during the
        // update, so the formula sees the same position, and it is then moved back.
        arrow->x += arrow->vx;
        plat::rand::srand(77);
        const float formula = ComputeDamage(arrow, enemy, nullptr, 0, 0);
        arrow->x -= arrow->vx;
        const int32_t expected = static_cast<int32_t>(formula * static_cast<int32_t>(power));
        enemy->stats.hp = 100000;
        // Reseeding with the same value makes the random part of the real hit match the formula
        // computed above.
        plat::rand::srand(77);
        UpdateShots();
        EXPECT_EQ(100000 - enemy->stats.hp, expected) << power;
        EXPECT_FALSE(Alive(arrow));
        // Clearing the hit record lets the next arrow in the loop hit the same enemy again.
        enemy->hitBy.fill(0);
    }
}

TEST_F(ShotTest, AnArrowStopsAtItsFirstTarget)
{
    GameObject* front = PlaceEnemy(3, 330);
    GameObject* behind = PlaceEnemy(4, 335);
    GameObject* arrow = Shot(7, 300, -30, 15, 0);
    UpdateShots();
    EXPECT_LT(front->stats.hp, 100000);
    EXPECT_EQ(behind->stats.hp, 100000);
    EXPECT_FALSE(Alive(arrow));
    EXPECT_EQ(arrow->active, 0);
    // The single play of sound 7 comes from the spawn, since every spawned arrow plays it (see the
    // twenty-first shot test), so the hit itself adds no play of that sound.
    EXPECT_EQ(SeBank::PlayCount(7), 1u);
}

// The shot hits on the frames where its age is 30, 60 and 90. It outlives 301 updates and ends on
// the 302nd.
TEST_F(ShotTest, TheLingeringObjectHitsEveryThirtyFrames)
{
    GameObject* enemy = PlaceEnemy(0, 300);
    GameObject* s = Shot(8, 300, 0, 0, 0);
    const uint32_t id = HitIdentifier(s);
    std::vector<int32_t> hitAges;
    int32_t hp = enemy->stats.hp;
    for (int frame = 0; frame < 100; ++frame) {
        UpdateShots();
        if (enemy->stats.hp != hp) {
            hitAges.push_back(s->actionTime);
            hp = enemy->stats.hp;
            EXPECT_EQ(enemy->hitBy[0], id);
        } else {
            // The enemy's first hit-record entry holds the shot's identifier only on the frame it
            // is hit, so no later hit is blocked by an earlier one.
            EXPECT_EQ(enemy->hitBy[0], 0u) << "cleared on every frame that does not hit";
        }
    }
    EXPECT_EQ(hitAges, (std::vector<int32_t> { 30, 60, 90 }));
    for (int frame = 0; frame < 201; ++frame)
        UpdateShots();
    EXPECT_TRUE(Alive(s));
    UpdateShots();
    EXPECT_FALSE(Alive(s)) << "it ends past age 300";
}

// The enemy at x 100 lies behind the shot, which flies left from 300 but is never turned toward
// that enemy. The shot's own caster is never hurt by it, as the unchanged HP shows.
TEST_F(ShotTest, AHomingShotWithNothingAheadCruisesAroundItsHeight)
{
    PlacePlayer(0, 300, 300, 5);
    PlaceEnemy(0, 100); // behind it: never chosen
    GameObject* s = SpawnShot(9, 1.0f, 300, -120, 300, -7, -10, 0, 0, PartyObjects[0], 1);
    // It swings about -110 without ever falling to the ground or climbing away.
    int crossings = 0;
    bool above = s->height < -110;
    for (int frame = 0; frame < 150; ++frame) {
        // The camera follows the shot so that it never ends by leaving the view.
        CameraX = s->x - 320; // keep it in view
        UpdateShots();
        ASSERT_TRUE(Alive(s)) << frame;
        EXPECT_GE(s->height, -145) << frame;
        EXPECT_LE(s->height, -50) << frame;
        if ((s->height < -110) != above) {
            above = !above;
            ++crossings;
        }
    }
    EXPECT_GE(crossings, 4);
    EXPECT_EQ(PartyObjects[0]->stats.hp, NewCharacterStats.hp);
}

TEST_F(ShotTest, AHomingShotWithoutItsCasterStillFindsItsTarget)
{
    GameObject* enemy = PlaceEnemy(0, 700, 310);
    CameraX = 200;
    // No party at all: the shot counts for slot 0 and measures from where it flies.
    GameObject* s = SpawnShot(9, 1.0f, 300, -120, 300, 7, -10, 0, 0, nullptr, 1);
    // With no shooter the shot counts for party slot 0 and has no sprite set, yet it still steers
    // to an enemy 400 ahead within 120 frames.
    EXPECT_EQ(s->pad, 0);
    EXPECT_EQ(s->spriteSet, nullptr);
    for (int frame = 0; frame < 120 && Alive(s); ++frame)
        UpdateShots();
    EXPECT_FALSE(Alive(s));
    EXPECT_LT(enemy->stats.hp, 100000);
}

TEST_F(ShotTest, TheFallingObjectExplodesOnTheGround)
{
    for (bool withCaster : { true, false }) {
        GameObject* caster = withCaster ? PlacePlayer(0, 100, 300, 5) : nullptr;
        GameObject* near = PlaceEnemy(0, 450);
        GameObject* far = PlaceEnemy(1, 700);
        GameObject* s = SpawnShot(10, 1.0f, 300, -100, 300, 0, 0, 0, 0, caster, 3);
        int frames = 0;
        while (Alive(s) && frames < 100) {
            UpdateShots();
            ++frames;
        }
        // Starting at height -100 with no fall speed, the shot ends after 14 frames: 1+2+...+13 =
        // 91 is not yet past 100, while adding 14 gives 105.
        EXPECT_EQ(frames, 14) << withCaster; // 1 + 2 + ... + 14 passes 100
        // The blast reaches the enemy 150 from the drop point but not the one 400 away. A caster,
        // when one is present, gets an effect of type 6.
        EXPECT_LT(near->stats.hp, 100000);
        EXPECT_EQ(far->stats.hp, 100000);
        if (caster != nullptr) {
            ASSERT_NE(caster->effect, nullptr);
            EXPECT_EQ(caster->effect->type, 6);
            KillObject(caster);
            PartyObjects[0] = nullptr;
        }
        KillObject(near);
        KillObject(far);
        EnemyObjects.fill(nullptr);
    }
}

TEST_F(ShotTest, AShortWaveHitsWideThenEndsWithItsBlast)
{
    // The wide box reaches 290 either way; the blast 200 either way of 120 behind.
    GameObject* ahead = PlaceEnemy(0, 650);
    GameObject* behind = PlaceEnemy(1, 80);
    // The shot is placed at 400. On the first frame the wide box reaches 650 (250 ahead) but not
    // 80 (320 behind). On the second frame the blast centres on 280, and 280 - 200 = 80.
    GameObject* s = Shot(11, 400, 0, 0, 0, nullptr, 1);
    UpdateShots();
    EXPECT_LT(ahead->stats.hp, 100000);
    EXPECT_EQ(behind->stats.hp, 100000);
    EXPECT_TRUE(Alive(s));
    const int32_t aheadHp = ahead->stats.hp;
    UpdateShots();
    EXPECT_EQ(ahead->stats.hp, aheadHp);
    EXPECT_LT(behind->stats.hp, 100000);
    EXPECT_FALSE(Alive(s));
}

TEST_F(ShotTest, TheChainStepsOnUntilItFindsEnemies)
{
    // A link starts on cell 0. After 4 frames it adds a second link 20 further on at x 320, and
    // the first link ends at age 5.
    GameObject* s = Shot(12, 300, 0, 0, 0);
    EXPECT_EQ(s->cell, 0);
    for (int frame = 0; frame < 4; ++frame)
        UpdateShots();
    ASSERT_EQ(CountShots(12), 2);
    GameObject* next = ShotObjects[1];
    EXPECT_EQ(next->x, 320);
    EXPECT_EQ(next->cell, 0);
    UpdateShots(); // age 4
    UpdateShots(); // age 5: the first link ends
    EXPECT_FALSE(Alive(s));

    // With enemies in reach the step strikes each of them instead.
    ShotObjects.fill(nullptr);
    // Emptying the pool gives the second half of the test a fresh set of objects.
    ClearObjectPool();
    GameObject* a = PlaceEnemy(0, 340, 300);
    GameObject* b = PlaceEnemy(1, 260, 330);
    GameObject* outOfReach = PlaceEnemy(2, 300, 360);
    s = Shot(12, 300, 0, 0, 0);
    for (int frame = 0; frame < 4; ++frame)
        UpdateShots();
    EXPECT_FALSE(Alive(s));
    EXPECT_EQ(CountShots(12), 0);
    // At age 4, instead of stepping on, the link puts a type-13 strike on each enemy in reach, at
    // that enemy's x and one depth in front of it. It plays sound 33 once per strike, and the
    // enemy 60 deep is left out.
    EXPECT_EQ(CountShots(13), 2);
    EXPECT_EQ(SeBank::PlayCount(33), 2u);
    for (const GameObject* strike : ShotObjects) {
        if (strike == nullptr)
            continue;
        EXPECT_TRUE((strike->x == a->x && strike->depth == a->depth + 1)
            || (strike->x == b->x && strike->depth == b->depth + 1));
    }
    (void)outOfReach;
}

TEST_F(ShotTest, AStrikeHitsAndSpreadsToEnemiesNotAlreadyReeling)
{
    GameObject* struck = PlaceEnemy(0, 300);
    GameObject* neighbour = PlaceEnemy(1, 380);
    GameObject* boss = PlaceEnemy(2, 250, 300, 52);
    // The strike is placed at depth 301, one in front of the enemy at 300, as the chain places its
    // strikes.
    GameObject* s = SpawnShot(13, 1.0f, 300, 0, 301, 0, 0, 0, 0, nullptr, 1);
    for (int frame = 0; frame < 5; ++frame)
        UpdateShots();
    EXPECT_LT(struck->stats.hp, 100000);
    EXPECT_EQ(struck->action, 13);
    EXPECT_EQ(CountShots(13), 1);
    UpdateShots(); // age 6: the strike spreads
    // At age 6 the strike spreads only to the neighbour, because the struck enemy is now reeling
    // (action 13) and type 52 never reels. The strike's cell moves from 0 to 1 on the following
    // frame.
    EXPECT_EQ(CountShots(13), 2) << "only the neighbour gets one; the struck one reels and 52 never does";
    EXPECT_EQ(s->cell, 0);
    UpdateShots();
    EXPECT_EQ(s->cell, 1);
    (void)neighbour;
    (void)boss;
}

TEST_F(ShotTest, ThrownObjectsHitEveryoneTheyFallOnOnce)
{
    GameObject* a = PlaceEnemy(0, 300);
    GameObject* b = PlaceEnemy(1, 305);
    GameObject* rising = Shot(14, 300, -60, 0, -10);
    UpdateShots();
    EXPECT_EQ(a->stats.hp, 100000) << "no hit while rising";
    EXPECT_TRUE(Alive(rising));
    ShotObjects.fill(nullptr);
    // A thrown object hits nothing while it climbs. Once it falls it hits both enemies beneath it
    // and ends on that same frame.
    GameObject* falling = Shot(14, 300, -60, 0, 5);
    UpdateShots();
    EXPECT_LT(a->stats.hp, 100000);
    EXPECT_LT(b->stats.hp, 100000);
    EXPECT_FALSE(Alive(falling));
}

TEST_F(ShotTest, TheBombBouncesThenBlowsUpAtAge120)
{
    GameObject* merchant = PlacePlayer(0, 100, 300, 4);
    GameObject* enemy = PlaceEnemy(0, 360);
    // The bomb bounces while it has time left: its fall speed turns to a climb. Through its first
    // 120 frames it does no damage, and on the 121st it blows up, hits the enemy 60 away, ends,
    // and gives the shooter an effect.
    GameObject* bomb = SpawnShot(16, 1.0f, 300, -40, 300, 3, -10, 0, 0, merchant, 0);
    bool bounced = false;
    for (int frame = 0; frame < 120; ++frame) {
        const int32_t before = bomb->vheight;
        UpdateShots();
        bounced = bounced || (before > 0 && bomb->vheight < 0);
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(enemy->stats.hp, 100000);
    EXPECT_TRUE(Alive(bomb));
    UpdateShots();
    EXPECT_LT(enemy->stats.hp, 100000);
    EXPECT_FALSE(Alive(bomb));
    EXPECT_NE(merchant->effect, nullptr);
}

TEST_F(ShotTest, ThePillarRisesAndFallsThenEnds)
{
    GameObject* player = PlacePlayer(0, 300, 300);
    player->stats.maxHp = player->stats.hp = 5000;
    GameObject* turret = CreateObject(40, 0, 10, 500, 0, 300, 0, 0, 1, 0, -1);
    GameObject* s = SpawnShot(41, 1.0f, 300, 0, 300, 0, 0, 0, 1, turret, 0);
    EXPECT_EQ(s->cell, 1);
    // Starting at cell 1, the pillar climbs one cell every 3 frames from the thirtieth up to cell
    // 6 at 42, then falls back to cell 1 at 57. It first hurts the player at loop age 31 and ends
    // on the 61st update.
    const std::vector<std::pair<int32_t, int32_t>> cells = { { 30, 2 }, { 33, 3 }, { 36, 4 }, { 39, 5 }, { 42, 6 },
        { 45, 5 }, { 48, 4 }, { 51, 3 }, { 54, 2 }, { 57, 1 } };
    std::vector<std::pair<int32_t, int32_t>> seen;
    int32_t firstHit = -1;
    for (int32_t age = 0; age < 60; ++age) {
        UpdateShots();
        if (age % 3 == 0 && age >= 30)
            seen.emplace_back(age, s->cell);
        if (firstHit < 0 && player->stats.hp < 5000)
            firstHit = age;
    }
    EXPECT_EQ(seen, cells);
    EXPECT_EQ(firstHit, 31);
    EXPECT_TRUE(Alive(s));
    UpdateShots();
    EXPECT_FALSE(Alive(s));
}

TEST_F(ShotTest, TheBlastKnocksPlayersBackAndUp)
{
    GameObject* player = PlacePlayer(0, 220, 300);
    GameObject* boss = CreateObject(52, 0, 10, 400, 0, 300, 0, 0, 1, 0, -1);
    GameObject* s = SpawnShot(53, 1.0f, 300, 0, 300, 0, 0, 0, 1, boss, 0);
    EXPECT_EQ(s->cell, 0) << "the blast opens on its first cell";
    UpdateShots();
    EXPECT_LT(player->stats.hp, NewCharacterStats.hp);
    EXPECT_EQ(player->action, 13);
    // The blast throws the player back to the left by 20, or 22 on a critical, and 24 upward, puts
    // the player into action 13, and lasts 44 updates in all.
    EXPECT_TRUE(player->vx == -20 || player->vx == -22) << player->vx; // 14 + 3 + 6 - 3, a critical +2
    EXPECT_EQ(player->vheight, -24);
    int updates = 1;
    while (Alive(s) && updates < 100) {
        UpdateShots();
        ++updates;
    }
    EXPECT_EQ(updates, 44);
}

// The blast burns through two cells of five frames each before it dies down: a player who walks
// in on the tenth frame is still caught, one who comes on the eleventh is not.
TEST_F(ShotTest, TheBlastHitsThroughItsFirstTwoCells)
{
    for (const auto& [enterAfter, hit] : { std::pair { 0, true }, { 5, true }, { 9, true }, { 10, false } }) {
        GameObject* player = PlacePlayer(0, 1200, 300);
        GameObject* boss = CreateObject(52, 0, 10, 400, 0, 300, 0, 0, 1, 0, -1);
        GameObject* s = SpawnShot(53, 1.0f, 300, 0, 300, 0, 0, 0, 1, boss, 0);
        for (int frame = 0; frame < enterAfter; ++frame)
            UpdateShots();
        // The player is moved into range only after the given number of frames. The blast still
        // hits after 0, 5 or 9 frames, but after 10 it has passed its first two cells and misses.
        player->x = 220;
        UpdateShots();
        EXPECT_EQ(hit, player->stats.hp < NewCharacterStats.hp) << enterAfter;
        while (Alive(s))
            UpdateShots();
        KillObject(boss);
        KillObject(player);
        PartyObjects[0] = nullptr;
    }
}

TEST_F(ShotTest, TheEnemyShotFliesAndHitsEachPlayerOnce)
{
    GameObject* player = PlacePlayer(0, 200, 300);
    player->stats.maxHp = player->stats.hp = 5000;
    GameObject* shooter = CreateObject(47, 0, 10, 400, 0, 300, 0, 0, 1, 0, -1);
    GameObject* s = SpawnShot(50, 1.0f, 350, -30, 300, 0, 0, 0, 1, shooter, 0);
    int hits = 0;
    int32_t hp = player->stats.hp;
    for (int frame = 0; frame < 60; ++frame) {
        UpdateShots();
        hits += player->stats.hp != hp ? 1 : 0;
        hp = player->stats.hp;
    }
    EXPECT_EQ(hits, 1);
    // The enemy shot is spawned with no speed of its own yet ends up moving left at 10. Over 60
    // frames it hurts the same player only once.
    EXPECT_EQ(s->vx, -10);
    options_.invincible = 1;
    // The hit record is cleared so that, if the second shot does no damage, the reason is the
    // invincible switch and not an earlier hit.
    player->hitBy.fill(0);
    GameObject* second = SpawnShot(50, 1.0f, 250, -30, 300, 0, 0, 0, 1, shooter, 0);
    for (int frame = 0; frame < 10; ++frame)
        UpdateShots();
    EXPECT_EQ(player->stats.hp, hp) << "the invincible switch keeps players whole";
    (void)second;
}

TEST_F(ShotTest, TheTwentyFirstShotIsNotMadeAndMakesNoSound)
{
    for (int i = 0; i < kShotSlots; ++i)
        ASSERT_NE(Shot(7, 300, -30, 15, 0), nullptr) << i;
    // Each spawn plays sound 7, so 20 plays show the table holds 20 shots. The 21st spawn returns
    // null and plays nothing.
    EXPECT_EQ(SeBank::PlayCount(7), 20u);
    EXPECT_EQ(Shot(7, 300, -30, 15, 0), nullptr);
    EXPECT_EQ(SeBank::PlayCount(7), 20u);
    // Once one ends its entry is taken again.
    ShotObjects[5]->x = 5000;
    UpdateShots();
    EXPECT_EQ(CountShots(7), 19);
    EXPECT_NE(Shot(7, 300, -30, 15, 0), nullptr);
}

} // namespace
