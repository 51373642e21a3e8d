#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/field/records/hit_box.h"
#include "game/field/records/stat_block.h"

// One row of the enemy table: the stats of an object type and its two body boxes (box 1 is used
// while the object rests, move state 5).
struct EnemyRecord {
    int32_t id = 0;
    StatBlock stats;
    std::array<HitBox, 2> hitBoxes {};
};

// Every enemy, NPC, breakable and treasure type, read once at start from the enemy CSV.
class EnemyData {
public:
    EnemyData() = default;
    virtual ~EnemyData() = default;
    EnemyData(const EnemyData&) = delete;
    EnemyData& operator=(const EnemyData&) = delete;

    // False (with a log line) when the file cannot be opened; the table is then empty.
    bool Load(const char* path);
    // The rows of a CSV text after its header line, file naming it in the log. Malformed rows are
    // logged; what is readable of them is kept, each number brought into the range the game's
    // formulas hold. Replaces what the table held.
    void LoadText(std::string_view text, const char* file = "EnemyData.csv");
    void Clear() { records_.clear(); }

    // The first row with that id, or null.
    const StatBlock* Find(int32_t id) const;
    // Box which (0 or 1) of the first row with that id, or null.
    const HitBox* FindHitBox(int32_t id, int32_t which) const;
    size_t Size() const { return records_.size(); }

private:
    const EnemyRecord* FindRecord(int32_t id) const;
    std::vector<std::unique_ptr<EnemyRecord>> records_;
};

// The one table of the run.
EnemyData& GetEnemyData();
