#pragma once
#include <array>
#include <cstdint>

// Stages that keep a quest byte in every stat block (only 0..8 are played).
inline constexpr int kQuestStageCount = 12;

// The stat record of every actor and save character. It is copied as one unit between save
// characters, party objects and enemies, so everything in it is plain data.
struct StatBlock {
    int32_t hp = 0;
    int32_t sp = 0;
    int32_t maxHp = 0; // without equipment
    int32_t maxSp = 0;
    int32_t agi = 0;
    int32_t luk = 0;
    int32_t vit = 0;
    int32_t int_ = 0; // Int
    int32_t str = 0;
    int32_t dex = 0;
    int32_t exp = 0;
    int32_t level = 0;
    int32_t statusPoints = 0;
    std::array<int32_t, 6> statChange {}; // temporary changes from skills, undone by the timer
    int32_t changeTimer = 0;
    int32_t changeTimerStart = 0;
    std::array<uint8_t, kQuestStageCount> quest {}; // one QuestState per stage

    // A fresh actor: 30 HP, 10 SP, every stat 1.
    StatBlock();
    // A character with the given values and 30 points to spend.
    StatBlock(int32_t hp, int32_t sp, int32_t str, int32_t vit, int32_t agi, int32_t int_, int32_t dex, int32_t luk,
        int32_t exp);

    // All zero, as a cleared pool record holds it.
    struct Zero { };
    explicit StatBlock(Zero) { }

    void AddEXP(int32_t n);
    // Takes cost SP when there is enough; otherwise nothing changes.
    bool SpendSP(int32_t cost);
};

// The stats a new character starts with before its points are spent.
extern const StatBlock NewCharacterStats;
