#include "game/field/records/enemy_anim_table.h"

#include <cstddef>
#include <initializer_list>
#include <utility>

namespace {

using Frames = std::initializer_list<std::pair<int32_t, int32_t>>; // duration, cell

constexpr int32_t kIdleRow = 0;
constexpr int32_t kHurtRow = 13;

// The last cell of each block's sheet (cell 0 is the shadow).
constexpr std::array<int32_t, kEnemyAnimBlocks> kLastCell = { 17, 5, 5, 4, 1, 7, 7, 7, 14, 6, 17, 17, 7, 15, 23, 15, 4,
    19, 2, 24, 23, 1, 15, 15, 23, 23, 13, 17, 7, 13, 14, 6, 19, 13, 4 };

// The frame at which each block's routine kills a defeated object; the hurt row ends right after
// it. -1: nothing kills it (its hurt row removes it).
constexpr std::array<int32_t, kEnemyAnimBlocks> kDeathFrame
    = { 5, 1, 1, 1, -1, 1, 1, 1, 2, 2, 5, 5, 1, 2, 2, 3, 1, 5, 1, 4, 2, 1, 2, 2, 2, 2, 2, 5, 1, 2, 2, 2, 5, 2, 4 };

class Builder {
public:
    std::array<int32_t, kEnemyAnimBlocks * kEnemyAnimRows * kAnimRowLength> table {};

    void Row(int32_t block, int32_t row, Frames frames, int32_t marker)
    {
        int32_t* out = &table[size_t((block * kEnemyAnimRows + row) * kAnimRowLength)];
        int32_t f = 0;
        for (const auto& [duration, cell] : frames) {
            out[f] = duration;
            out[kAnimFrames + f] = cell;
            ++f;
        }
        out[f] = 1;
        out[kAnimFrames + f] = marker;
    }
};

int32_t Fit(int32_t block, int32_t cell) { return 1 + (cell - 1) % kLastCell[size_t(block)]; }

// Rows every block starts from: unused rows show cell 1 for 10 frames and end; movement rows
// loop over the sheet's first cells; attacks play once; the hurt row holds until the death frame.
void Defaults(Builder& b, int32_t block)
{
    for (int32_t row = 0; row < kEnemyAnimRows; ++row)
        b.Row(block, row, { { 10, 1 } }, kAnimLoop);
    for (int32_t row = 0; row <= 5; ++row)
        b.Row(block, row, { { 8, Fit(block, 1) }, { 8, Fit(block, 2) }, { 8, Fit(block, 3) } }, kAnimLoop);
    b.Row(block, 11, { { 6, Fit(block, 4) }, { 8, Fit(block, 5) }, { 6, Fit(block, 6) }, { 6, Fit(block, 4) } },
        kAnimEnd);
    b.Row(block, 12, { { 8, Fit(block, 4) }, { 8, Fit(block, 4) }, { 8, Fit(block, 5) } }, kAnimEnd);
    const int32_t death = kDeathFrame[size_t(block)];
    const int32_t hurt = Fit(block, 7);
    switch (death) {
    case -1:
        b.Row(block, kHurtRow, { { 15, hurt }, { 10, hurt } }, kAnimHold);
        break;
    case 1:
        b.Row(block, kHurtRow, { { 15, hurt }, { 10, hurt } }, kAnimEnd);
        break;
    case 2:
        b.Row(block, kHurtRow, { { 15, hurt }, { 10, hurt }, { 10, hurt } }, kAnimEnd);
        break;
    case 3:
        b.Row(block, kHurtRow, { { 15, hurt }, { 10, hurt }, { 10, hurt }, { 10, hurt } }, kAnimEnd);
        break;
    case 4:
        b.Row(block, kHurtRow, { { 15, hurt }, { 8, hurt }, { 8, hurt }, { 8, hurt }, { 8, hurt } }, kAnimEnd);
        break;
    default:
        b.Row(block, kHurtRow, { { 15, hurt }, { 6, hurt }, { 6, hurt }, { 6, hurt }, { 6, hurt }, { 6, hurt } },
            kAnimEnd);
        break;
    }
}

// The hoppers: a long middle frame of the hop and of the jump attack that landing cuts short;
// the attack shows cell 10, where its window opens, on that jump frame.
void Hopper(Builder& b, int32_t block)
{
    b.Row(block, kIdleRow, { { 8, 1 }, { 8, 2 }, { 8, 3 } }, kAnimLoop);
    b.Row(block, 1, { { 4, 4 }, { 99, 5 }, { 8, 6 } }, kAnimLoop);
    b.Row(block, 11, { { 6, 8 }, { 99, 10 }, { 6, 9 } }, kAnimEnd);
}

// The walkers' jump attack: landing cuts the long middle frame short.
void Walker(Builder& b, int32_t block) { b.Row(block, 11, { { 6, 4 }, { 99, 5 }, { 6, 6 } }, kAnimEnd); }

// The slow walkers draw back (cell 8, no hit yet) before they stab.
void SlowWalker(Builder& b, int32_t block) { b.Row(block, 11, { { 10, 8 }, { 6, 9 }, { 8, 10 }, { 6, 9 } }, kAnimEnd); }

// The chargers' rush shows cells 14 and 15, where the hit opens, after the wind-up; type 52 fires
// on frame 4. Their sheets are all big enough to hold both cells.
void Charger(Builder& b, int32_t block)
{
    const int32_t a = Fit(block, 14);
    const int32_t c = Fit(block, 15);
    b.Row(
        block, 11, { { 4, Fit(block, 13) }, { 6, a }, { 6, c }, { 6, a }, { 6, c }, { 6, Fit(block, 13) } }, kAnimEnd);
}

// The turrets' round: thirteen frames, the root coming up on frame 7; the routine starts it over
// while its target stays in reach.
void Turret(Builder& b, int32_t block)
{
    b.Row(block, 11,
        { { 4, 1 }, { 4, 2 }, { 4, 3 }, { 4, 4 }, { 4, 5 }, { 4, 6 }, { 4, 7 }, { 6, 8 }, { 4, 9 }, { 4, 10 },
            { 4, 11 }, { 4, 12 }, { 4, 13 } },
        kAnimEnd);
}

// Roots grow through cells 1-6; all but cell 1 can hurt.
void Root(Builder& b, int32_t block)
{
    b.Row(block, kIdleRow, { { 4, 1 }, { 4, 2 }, { 4, 3 }, { 4, 4 }, { 4, 5 }, { 4, 6 } }, kAnimLoop);
}

// The jumpers: a long airborne frame that landing cuts short, a fourth frame to decide on; the
// attack swings through cells 8 and 9, where its hit opens.
void Jumper(Builder& b, int32_t block)
{
    b.Row(block, 1, { { 4, 4 }, { 99, 5 }, { 6, 6 }, { 8, 1 } }, kAnimLoop);
    b.Row(block, 11, { { 6, 7 }, { 5, 8 }, { 5, 9 }, { 6, 7 } }, kAnimEnd);
}

// The small hoppers bite with cell 2 on the airborne frame.
void SmallHopper(Builder& b, int32_t block)
{
    b.Row(block, 1, { { 4, 1 }, { 99, 2 }, { 8, 3 } }, kAnimLoop);
    b.Row(block, 11, { { 6, 1 }, { 99, 2 }, { 6, 3 } }, kAnimEnd);
}

// The burrower bites with cell 11.
void Burrower(Builder& b, int32_t block) { b.Row(block, 11, { { 6, 10 }, { 8, 11 }, { 8, 12 } }, kAnimEnd); }

// Dives and swoops end by their routines, long before these frames run out.
void LongAttack(Builder& b, int32_t block)
{
    b.Row(block, 11, { { 99, Fit(block, 4) }, { 99, Fit(block, 5) } }, kAnimEnd);
}

// Breakable objects show cells 1-4 (the draw adds each object's own offset).
void Breakable(Builder& b, int32_t block)
{
    for (int32_t row = 0; row <= 5; ++row)
        b.Row(block, row, { { 10, 1 } }, kAnimLoop);
    b.Row(block, kHurtRow, { { 6, 2 }, { 6, 3 }, { 6, 4 }, { 6, 4 }, { 6, 4 } }, kAnimEnd);
}

std::array<int32_t, kEnemyAnimBlocks * kEnemyAnimRows * kAnimRowLength> Build()
{
    Builder b;
    for (int32_t block = 0; block < kEnemyAnimBlocks; ++block)
        Defaults(b, block);
    for (int32_t type : { 32, 42, 43, 59, 64 })
        Hopper(b, type - 32);
    for (int32_t type : { 37, 38, 39 })
        Walker(b, type - 32);
    for (int32_t type : { 45, 54, 55 })
        SlowWalker(b, type - 32);
    for (int32_t type : { 46, 52, 56, 57 })
        Charger(b, type - 32);
    for (int32_t type : { 40, 62 })
        Turret(b, type - 32);
    for (int32_t type : { 41, 63 })
        Root(b, type - 32);
    for (int32_t type : { 58, 61 })
        Jumper(b, type - 32);
    for (int32_t type : { 33, 34 })
        SmallHopper(b, type - 32);
    Burrower(b, 51 - 32);
    for (int32_t type : { 35, 48, 44, 60 })
        LongAttack(b, type - 32);
    Breakable(b, 34);
    return b.table;
}

} // namespace

std::array<int32_t, kEnemyAnimBlocks* kEnemyAnimRows* kAnimRowLength> EnemyAnimTable = Build();

const int32_t* EnemyAnimRow(int32_t type, int32_t row)
{
    const int32_t block = EnemyAnimBlock(type);
    if (block < 0 || row < 0 || row >= kEnemyAnimRows)
        return nullptr;
    return &EnemyAnimTable[size_t((block * kEnemyAnimRows + row) * kAnimRowLength)];
}
