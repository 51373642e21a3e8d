#include "game/field/records/player_anim_table.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace {

// A row in the making: frames of (duration, cell), markers included.
struct Frame {
    int32_t duration;
    int32_t cell;
};

constexpr int32_t kJobSordman = 0;
constexpr int32_t kJobAcolyte = 1;
constexpr int32_t kJobThief = 2;
constexpr int32_t kJobArcher = 3;
constexpr int32_t kJobMerchant = 4;
constexpr int32_t kJobMagician = 5;
constexpr int32_t kJobNovice = 6;

// Frames past a row's own restart it, should a machine ever move there.
void PutRow(std::array<int32_t, kJobCount * kPlayerAnimRows * kAnimRowLength>& table, int32_t job, int32_t row,
    const std::vector<Frame>& frames)
{
    const size_t base = static_cast<size_t>((row + kPlayerAnimRows * job) * kAnimRowLength);
    for (size_t f = 0; f < kAnimFrames; ++f) {
        const Frame frame = f < frames.size() ? frames[f] : Frame { 0, kAnimLoop };
        table[base + f] = frame.duration;
        table[base + kAnimFrames + f] = frame.cell;
    }
}

// The acolyte holds the first pose of an attack while he charges it (up to 120 frames).
std::vector<Frame> HeldFirst(std::vector<Frame> frames)
{
    frames[0].duration = 130;
    return frames;
}

// Cells shown one after another at the same pace, then a marker.
std::vector<Frame> Timed(std::initializer_list<int32_t> cells, int32_t duration, int32_t marker)
{
    std::vector<Frame> frames;
    for (int32_t cell : cells)
        frames.push_back({ duration, cell });
    frames.push_back({ 0, marker });
    return frames;
}

// An attack: stages of wind-up, active and recovery cells, each closed by an end marker that
// lasts one frame when another stage follows (the machine chains there) and none after the last.
std::vector<Frame> Staged(std::initializer_list<std::array<int32_t, 3>> stages)
{
    static constexpr std::array<int32_t, 3> kPace = { 2, 4, 6 };
    std::vector<Frame> frames;
    size_t left = stages.size();
    for (const auto& stage : stages) {
        --left;
        const bool last = left == 0;
        for (size_t i = 0; i < 3; ++i)
            frames.push_back({ last && stages.size() > 1 ? 8 - static_cast<int32_t>(i % 2) * 3 : kPace[i], stage[i] });
        frames.push_back({ last ? 0 : 1, kAnimEnd });
    }
    return frames;
}

std::array<int32_t, kJobCount * kPlayerAnimRows * kAnimRowLength> BuildTable()
{
    std::array<int32_t, kJobCount * kPlayerAnimRows * kAnimRowLength> table {};
    for (int32_t job = 0; job < kJobCount; ++job) {
        // Rows without a pose of their own stand.
        for (int32_t row = 0; row < kPlayerAnimRows; ++row)
            PutRow(table, job, row, Timed({ 0, 1, 2, 3 }, 10, kAnimLoop));

        PutRow(table, job, 0, Timed({ 0, 1, 2, 3, 4, 5 }, 10, kAnimLoop));
        PutRow(table, job, 1, Timed({ 18, 19, 20, 21, 22, 23 }, 7, kAnimLoop));
        PutRow(table, job, 2, Timed({ 24, 25, 26, 27, 28, 29 }, 5, kAnimLoop));
        PutRow(table, job, 3, { { 7, 30 }, { 3, 31 }, { 3, 32 }, { 3, 33 }, { 3, 34 }, { 99, 35 }, { 0, kAnimEnd } });
        PutRow(table, job, 5, Timed({ 12, 13, 14 }, 15, kAnimLoop));
        // Ground combo: four stages; the acolyte winds up in its charge pose.
        if (job == kJobAcolyte)
            PutRow(
                table, job, 11, HeldFirst(Staged({ { 64, 43, 44 }, { 45, 46, 47 }, { 48, 49, 50 }, { 51, 52, 53 } })));
        else
            PutRow(table, job, 11, Staged({ { 42, 43, 44 }, { 45, 46, 47 }, { 48, 49, 50 }, { 51, 52, 53 } }));
        PutRow(table, job, 12, { { 10, 108 }, { 10, 109 }, { 0, kAnimBack2 } });
        PutRow(table, job, 13,
            { { 15, 36 }, { 15, 37 }, { 15, 38 }, { 999, 39 }, { 999, 40 }, { 999, 41 }, { 0, kAnimEnd } });
        // Skills: one stage each until the jobs' own moves are drawn.
        PutRow(table, job, 14, Staged({ { 114, 115, 116 } }));
        PutRow(table, job, 15, Staged({ { 117, 118, 119 } }));
        PutRow(table, job, 16, Staged({ { 129, 130, 131 } }));
        PutRow(table, job, 17, Staged({ { 110, 111, 112 } }));
        // Air and dash attacks, each with the shared cells that hit in it.
        PutRow(table, job, 18, Staged({ { 66, 67, 68 }, { 69, 70, 71 } }));
        PutRow(table, job, 19, Staged({ { 72, 73, 74 }, { 75, 76, 77 }, { 72, 73, 74 }, { 75, 76, 77 } }));
        PutRow(table, job, 20, Staged({ { 89, 90, 91 } }));
        PutRow(table, job, 21, Staged({ { 54, 55, 56 }, { 57, 58, 59 }, { 60, 61, 62 } }));
        PutRow(table, job, 22, Staged({ { 81, 82, 83 } }));
        PutRow(table, job, 23, Staged({ { 84, 85, 86 }, { 87, 88, 86 } }));
        PutRow(table, job, 24, Staged({ { 96, 97, 98 } }));
        PutRow(table, job, 25, Staged({ { 100, 101, 102 } }));
        PutRow(table, job, 26, Staged({ { 102, 103, 104 } }));
        PutRow(table, job, 27, Staged({ { 105, 106, 107 } }));
        PutRow(table, job, 28, Staged({ { 78, 79, 80 } }));
    }
    // The sordman's and the thief's skills hold their poses long enough for the sounds and
    // effects their machines start on the later frames of a pose.
    PutRow(table, kJobSordman, 14, { { 6, 114 }, { 3, 115 }, { 6, 116 }, { 0, kAnimEnd } });
    PutRow(table, kJobSordman, 15, { { 8, 117 }, { 4, 118 }, { 4, 119 }, { 8, 119 }, { 0, kAnimEnd } });
    PutRow(table, kJobSordman, 16, { { 6, 129 }, { 4, 130 }, { 12, 131 }, { 0, kAnimEnd } });
    PutRow(table, kJobThief, 14, Staged({ { 122, 123, 124 }, { 124, 125, 126 } }));
    PutRow(table, kJobThief, 15, { { 8, 120 }, { 4, 121 }, { 6, 122 }, { 0, kAnimEnd } });
    // The merchant throws on his second pose; the ground wave leaves on the second, he lunges
    // after it and slides to a stop on the fifth.
    PutRow(table, kJobMerchant, 14, { { 6, 114 }, { 10, 115 }, { 8, 116 }, { 0, kAnimEnd } });
    PutRow(table, kJobMerchant, 15, { { 6, 117 }, { 4, 118 }, { 4, 119 }, { 4, 119 }, { 30, 120 }, { 0, kAnimEnd } });
    // The magician's spells: an opening of at least two frames, four poses, then the cast pose
    // that the charge holds (the machine ends it early) and a recovery.
    for (int32_t row = 14; row <= 17; ++row)
        PutRow(table, kJobMagician, row,
            { { 3, 110 + row - 14 }, { 4, 114 }, { 4, 115 }, { 4, 116 }, { 4, 117 }, { 90, 118 }, { 10, 119 },
                { 0, kAnimEnd } });
    // The novice lunges on the first pose of his strike and swings on the second; his flurry is
    // one long stage whose sounds fall on the poses 1, 6, 12, 14 and 18.
    PutRow(table, kJobNovice, 14, { { 4, 114 }, { 6, 115 }, { 8, 116 }, { 0, kAnimEnd } });
    // The acolyte's charged air attack swings with the cell the jump button's air attack shows
    // elsewhere; that one takes the air cells his charge replaced.
    PutRow(table, kJobAcolyte, 18, HeldFirst(Staged({ { 78, 79, 80 }, { 69, 70, 71 } })));
    PutRow(table, kJobAcolyte, 28, Staged({ { 66, 67, 68 } }));
    // His heal and blessings hold their sixth pose while he charges them (up to 70 frames).
    for (int32_t skill = 14; skill <= 16; ++skill) {
        const int32_t c = 114 + 6 * (skill - 14);
        PutRow(table, kJobAcolyte, skill,
            { { 4, c }, { 4, c + 1 }, { 4, c + 2 }, { 4, c + 3 }, { 4, c + 4 }, { 80, c + 5 }, { 8, c + 2 },
                { 0, kAnimEnd } });
    }
    // The archer's attacks show the cells that loose his arrows; the air shots start at their
    // second pose. The fan shoots on its third and sixth poses, the rain rises, hangs and shoots
    // on its first three.
    PutRow(table, kJobArcher, 18, Staged({ { 78, 79, 80 }, { 81, 82, 83 } }));
    PutRow(table, kJobArcher, 19, Staged({ { 84, 85, 86 }, { 87, 88, 86 }, { 84, 85, 86 }, { 87, 88, 86 } }));
    PutRow(table, kJobArcher, 22, Staged({ { 42, 43, 44 } }));
    PutRow(table, kJobArcher, 14,
        { { 6, 114 }, { 4, 115 }, { 18, 116 }, { 4, 117 }, { 4, 118 }, { 12, 119 }, { 0, kAnimEnd } });
    PutRow(table, kJobArcher, 15, { { 12, 120 }, { 6, 121 }, { 40, 122 }, { 0, kAnimEnd } });
    PutRow(table, kJobArcher, 16, { { 10, 129 }, { 10, 130 }, { 10, 131 }, { 0, kAnimEnd } });
    PutRow(table, kJobNovice, 15,
        { { 4, 114 }, { 4, 115 }, { 4, 116 }, { 3, 116 }, { 3, 117 }, { 3, 117 }, { 4, 118 }, { 4, 119 }, { 3, 119 },
            { 3, 119 }, { 3, 120 }, { 3, 120 }, { 4, 121 }, { 4, 122 }, { 4, 123 }, { 4, 124 }, { 4, 125 }, { 4, 126 },
            { 6, 127 }, { 0, kAnimEnd } });
    return table;
}

} // namespace

std::array<int32_t, kJobCount* kPlayerAnimRows* kAnimRowLength> PlayerAnimTable = BuildTable();

const int32_t* PlayerAnimCells(int32_t type, int32_t row)
{
    if (type < 0 || type >= kJobCount || row < 0 || row >= kPlayerAnimRows)
        return nullptr;
    return PlayerAnimTable.data() + (row + kPlayerAnimRows * type) * kAnimRowLength + kAnimFrames;
}

int32_t EnemyAnimBlock(int32_t type)
{
    if (type >= 32 && type < 32 + kEnemyAnimBlocks - 1)
        return type - 32;
    if (type >= 1000 && type <= 1003)
        return kEnemyAnimBlocks - 1;
    return -1;
}

const int32_t* EnemyAnimCells(int32_t type, int32_t row)
{
    const int32_t block = EnemyAnimBlock(type);
    if (block < 0 || row < 0 || row >= kEnemyAnimRows)
        return nullptr;
    return EnemyAnimTable.data() + (row + kEnemyAnimRows * block) * kAnimRowLength + kAnimFrames;
}
