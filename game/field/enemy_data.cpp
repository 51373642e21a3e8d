/*
 * Loads the enemy table from CSV text and looks records up by id. Load reads the whole file into a
 * string and passes it to LoadText. LoadText drops the header, blank lines and over-long lines and
 * parses every other line with ReadRow into a new record. Lookups scan in file order, so the first
 * row with a given id wins. GetEnemyData keeps the single table in a function-local static.
 */
#include "game/field/enemy_data.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "game/framework/csv_fields.h"
#include "platform/os/handles.h"
#include "platform/paths/paths.h"

namespace {

// Rows are read into a buffer of this size with its terminator, as the table always was.
constexpr size_t kLineLimit = 1024;
// Ten columns for the id and stats, then four shared by the hit boxes.
constexpr int32_t kColumns = 14;

// Columns are read in order, and the first one ReadCsvInt can't read ends the row, so the fields
// after a bad one are lost too and keep the record's defaults.
void ReadRow(std::string_view text, int32_t lineNumber, EnemyRecord* record)
{
    const std::string line(text);
    std::array<int32_t, kColumns> values {};
    int32_t read = 0;
    for (; read < kColumns; ++read) {
        if (!ReadCsvInt(&values[size_t(read)], line.c_str(), read))
            break;
    }
    if (read < kColumns)
        LogPrintRed("EnemyData: line %d has %d of %d fields; the rest keep their defaults", lineNumber, read, kColumns);

    StatBlock& stats = record->stats;
    int32_t* const targets[] = { &record->id, &stats.hp, &stats.sp, &stats.str, &stats.vit, &stats.agi, &stats.int_,
        &stats.dex, &stats.luk, &stats.exp };
    for (int32_t i = 0; i < read && i < int32_t(std::size(targets)); ++i)
        *targets[i] = values[size_t(i)];
    // Columns 10..13 go into every hit box alike; starting i at 10 keeps the stat columns out.
    for (HitBox& box : record->hitBoxes) {
        int32_t* const boxTargets[] = { &box.halfWidth, &box.halfHeight, &box.halfDepth, &box.footOffset };
        for (int32_t i = 10; i < read; ++i)
            *boxTargets[i - 10] = values[size_t(i)];
    }
    // Max HP and SP start equal to the values just read, or to the defaults when those columns
    // were missing.
    stats.maxHp = stats.hp;
    stats.maxSp = stats.sp;
}

} // namespace

// A file that can't be opened empties the table and returns false. Otherwise whatever fread
// delivered is parsed and the result is true.
bool EnemyData::Load(const char* path)
{
    const std::string resolved = plat::paths::resolve(path);
    const plat::os::UniqueFile file(std::fopen(resolved.c_str(), "rb"));
    if (!file) {
        LogPrintRed("EnemyData: cannot open %s; the enemy table is empty", path);
        records_.clear();
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, got);
    LoadText(text);
    return true;
}

void EnemyData::LoadText(std::string_view text)
{
    records_.clear();
    int32_t lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' is still read, and the view then empties to end the loop.
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Blank lines still count, so line numbers in the log match the file.
        if (lineNumber == 1)
            continue; // the header
        if (line.empty())
            continue;
        // A line past the buffer would have been cut into pieces read as rows of their own; the
        // whole line is dropped instead.
        if (line.size() >= kLineLimit - 1) {
            // A line of 1023 bytes or more is dropped; one of 1022 is kept.
            LogPrintRed("EnemyData: line %d is longer than %zu bytes; skipped", lineNumber, kLineLimit - 2);
            continue;
        }
        auto record = std::make_unique<EnemyRecord>();
        ReadRow(line, lineNumber, record.get());
        records_.push_back(std::move(record));
    }
}

// Linear scan: a missing id gives null, and with duplicate ids the earliest row wins.
const EnemyRecord* EnemyData::FindRecord(int32_t id) const
{
    for (const auto& record : records_) {
        if (record->id == id)
            return record.get();
    }
    return nullptr;
}

const StatBlock* EnemyData::Find(int32_t id) const
{
    const EnemyRecord* record = FindRecord(id);
    return record != nullptr ? &record->stats : nullptr;
}

// which must be 0 or 1; any other value, or an unknown id, gives null.
const HitBox* EnemyData::FindHitBox(int32_t id, int32_t which) const
{
    const EnemyRecord* record = FindRecord(id);
    if (record == nullptr || which < 0 || which > 1)
        return nullptr;
    return &record->hitBoxes[size_t(which)];
}

EnemyData& GetEnemyData()
{
    static EnemyData table;
    return table;
}
