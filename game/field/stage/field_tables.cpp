/*
 * Holds the stages' fixed level data and answers lookups into it. The music, intro and
 * random-enemy rows are private; the functions below search or index them and return null or 0 for
 * a key outside their rows. Only RandomEnemyType reads the run-time generator and the current
 * stage.
 */
#include "game/field/stage/field_tables.h"

#include "platform/rand/rand.h"

// One row per stage from 0 to 8: the quest kind, the ObjectType aimed at, and the count. The
// town's row has a count of 0.
const std::array<QuestRow, kStageCount> QuestTable = { {
    { kQuestCollect, 0, 0 },
    { kQuestCollect, 80, 100 },
    { kQuestCollect, 81, 1 },
    { kQuestDefeat, 61, 1 },
    { kQuestDefeat, 51, 5 },
    { kQuestDefeat, 56, 1 },
    { kQuestDefeat, 49, 30 },
    { kQuestDefeat, 52, 1 },
    { kQuestDefeat, 52, 1 },
} };

// Indexed [quest][field], for stage 8 only; each field lists three wave choices.
const std::array<std::array<std::array<int32_t, 3>, kWaveFields>, kWaveQuests> WaveTable = { {
    { { { 0, 0, 0 }, { 32, 42, 43 }, { 33, 33, 35 }, { 38, 44, 44 }, { 38, 38, 38 }, { 54, 46, 46 }, { 39, 60, 60 },
        { 46, 46, 46 }, { 47, 57, 48 }, { 58, 58, 58 } } },
    { { { 59, 59, 59 }, { 59, 55, 55 }, { 46, 56, 57 }, { 49, 49, 49 }, { 57, 58, 58 }, { 56, 61, 61 }, { 47, 61, 62 },
        { 39, 39, 56 }, { 47, 57, 47 }, { 39, 49, 60 } } },
} };

namespace {

// Fields of a stage and quest that have music: 0..last, those listed in `second` playing the
// stage's second tune.
struct MusicRow {
    int32_t stage;
    int32_t quest;
    int32_t last;
    std::array<int32_t, 2> second; // -1 = none
};

// The first row matching the stage and quest decides the answer; each stage and quest pair appears
// once here.
constexpr std::array<MusicRow, 15> kMusicRows = { {
    { 0, 0, 0, { -1, -1 } },
    { 1, 0, 8, { -1, -1 } },
    { 2, 0, 9, { 9, -1 } },
    { 3, 0, 9, { -1, -1 } },
    { 3, 1, 9, { 2, -1 } },
    { 3, 2, 9, { 0, -1 } },
    { 4, 0, 10, { 10, -1 } },
    { 5, 0, 10, { 9, -1 } },
    { 6, 0, 9, { -1, -1 } },
    { 6, 1, 9, { -1, -1 } },
    { 6, 2, 9, { -1, -1 } },
    { 7, 0, 9, { 9, -1 } },
    { 7, 1, 7, { 7, -1 } },
    { 8, 0, 9, { -1, -1 } },
    { 8, 1, 10, { 9, 10 } },
} };

// Two codes per stage: 2 * stage for the first tune and 2 * stage + 1 for the second.
constexpr std::array<const char*, 2 * kStageCount> kMusicCodes
    = { "00", "01", "10", "11", "20", "21", "30", "31", "40", "41", "50", "51", "60", "61", "70", "71", "80", "81" };

struct IntroRow {
    int32_t stage;
    int32_t quest;
    int32_t field;
    int32_t conversation;
};
constexpr std::array<IntroRow, 6> kIntroRows = { {
    { 1, 0, 4, 60 },
    { 1, 0, 6, 40 },
    { 2, 0, 2, 50 },
    { 2, 0, 5, 40 },
    { 2, 0, 9, 60 },
    { 3, 2, 0, 40 },
} };

using Draws = std::array<int32_t, 10>; // enemy type by the draw 0..9
// Entries left out of a Draws initializer are zero, so a draw past the listed types gives no
// enemy. kTrio answers 35, 37 and 33 for r 0-2, and 0 for r 3-9.
constexpr Draws kNone {};
constexpr Draws kTrio { 35, 37, 33 };
constexpr int32_t kRandomCodes = 7; // 224..230

// By stage, then code 224..230; the stages without random enemies have none.
constexpr std::array<std::array<Draws, kRandomCodes>, kStageCount> kRandomEnemies = { {
    { kNone, kNone, kNone, kNone, kNone, kNone, kNone },
    { Draws { 32, 32 }, Draws { 32, 33 }, Draws { 33, 35, 32 }, kTrio, kTrio, kTrio, kTrio },
    { kTrio, kTrio, kTrio, kTrio, kTrio, kTrio, kTrio },
    { Draws { 45, 38, 38, 38 }, Draws { 47, 47, 47, 47, 39, 33 }, Draws { 45, 43, 47, 32 },
        Draws { 47, 47, 47, 47, 39, 39, 39, 39 }, Draws { 58, 58 }, kTrio, kTrio },
    { Draws { 54, 55, 35, 35, 35, 35, 35, 35, 35, 35 }, Draws { 51, 51, 51 }, kTrio, kTrio, kTrio, kTrio, kTrio },
    { kNone, kNone, kNone, kNone, kNone, kNone, kNone },
    { Draws { 49, 49, 49, 49 }, Draws { 43, 43, 43, 43, 43, 43, 43 }, kNone, kNone, kNone, kNone, kNone },
    { kNone, kNone, kNone, kNone, kNone, kNone, kNone },
    { Draws { 52 }, Draws { 62 }, kTrio, kTrio, kTrio, kTrio, kTrio },
} };

} // namespace

const char* FieldMusicCode(int32_t stage, int32_t quest, int32_t field)
{
    for (const MusicRow& row : kMusicRows) {
        // Negative fields are refused here, which also keeps the -1 placeholders in second from
        // ever matching.
        if (row.stage != stage || row.quest != quest || field < 0 || field > row.last)
            continue;
        const bool second = field == row.second[0] || field == row.second[1];
        // Stage 3, quest 1, field 2 is listed as second, so index 2 * 3 + 1 = 7 gives "31". Field
        // 3 gives index 6, which is "30".
        return kMusicCodes[static_cast<size_t>(2 * stage + (second ? 1 : 0))];
    }
    return nullptr;
}

int32_t FieldIntroConversation(int32_t stage, int32_t quest, int32_t field)
{
    for (const IntroRow& row : kIntroRows) {
        if (row.stage == stage && row.quest == quest && row.field == field)
            return row.conversation;
    }
    return 0;
}

const std::array<int32_t, 3>* WaveChoices(int32_t quest, int32_t field)
{
    // Stage 8's second quest has an eleventh field, which the table does not reach: no waves there.
    if (quest < 0 || quest >= kWaveQuests || field < 0 || field >= kWaveFields)
        return nullptr;
    // The pointer is into the constant table, so it stays valid for the rest of the program.
    return &WaveTable[static_cast<size_t>(quest)][static_cast<size_t>(field)];
}

int32_t RandomEnemyTypeFor(int32_t stage, int32_t code, int32_t r)
{
    const int32_t index = code - kFirstRandomEnemyCode;
    // Any stage, code or draw outside the table gives 0 instead of indexing out of range.
    if (stage < 0 || stage >= kStageCount || index < 0 || index >= kRandomCodes || r < 0 || r > 9)
        return 0;
    return kRandomEnemies[static_cast<size_t>(stage)][static_cast<size_t>(index)][static_cast<size_t>(r)];
}

int32_t RandomEnemyType(int32_t code)
{
    // For a value below 32768, multiplying by 10 and shifting right by 15 gives 0..9: 41 → 410 >>
    // 15 = 0, and 18467 → 184670 >> 15 = 5. The draw is taken before the code is checked, so every
    // call consumes one value.
    const int32_t r = (plat::rand::rand() * 10) >> 15;
    return RandomEnemyTypeFor(CurrentStage, code, r);
}
