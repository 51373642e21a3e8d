#include "game/field/records/enemy_data.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "game/framework/csv_fields.h"

namespace {

// One row per enemy kind, of a hundred bytes or so; the shipped table is under 2 KB.
constexpr size_t kLargestEnemyData = 1 << 20;

// Rows are read into a buffer of this size with its terminator, as the table always was.
constexpr size_t kLineLimit = 1024;
constexpr int32_t kColumns = 14;

// A body box larger than this (several screens) or a foot line this far off can only come from a
// damaged row, and the field draw works with these values in 32 bits.
constexpr int32_t kLargestBox = 4096;

struct Column {
    const char* name;
    int32_t lowest, highest;
};
constexpr std::array<Column, kColumns> kColumnRanges = { {
    { "id", INT32_MIN, INT32_MAX },
    { "hp", 0, INT32_MAX },
    { "sp", 0, INT32_MAX },
    { "str", 0, INT32_MAX },
    { "vit", 0, INT32_MAX },
    { "agi", 0, INT32_MAX },
    { "int", 0, INT32_MAX },
    { "dex", 0, INT32_MAX },
    { "luk", 0, INT32_MAX },
    { "exp", 0, INT32_MAX },
    { "halfWidth", 0, kLargestBox },
    { "halfHeight", 0, kLargestBox },
    { "halfDepth", 0, kLargestBox },
    { "footOffset", -kLargestBox, kLargestBox },
} };

// The column's value truncated toward zero, or nothing when it is not a number in the column's range.
std::optional<int32_t> InRange(double value, const Column& column)
{
    const double whole = std::trunc(value);
    if (std::isnan(whole) || whole < column.lowest || whole > column.highest)
        return std::nullopt;
    return static_cast<int32_t>(whole);
}

// Fills the record from one row; false when the row has no usable id and is to be dropped. A field
// the row lacks or whose number is out of range keeps its default.
bool ReadRow(std::string_view text, int32_t lineNumber, EnemyRecord* record)
{
    const std::string line(text);
    std::array<std::optional<int32_t>, kColumns> values {};
    int32_t read = 0;
    for (; read < kColumns; ++read) {
        const Column& column = kColumnRanges[size_t(read)];
        double number = 0;
        if (!ReadCsvNumber(&number, line.c_str(), read))
            break;
        values[size_t(read)] = InRange(number, column);
        if (values[size_t(read)].has_value())
            continue;
        if (read == 0) {
            LogPrintRed("EnemyData: line %d: the id %g is not a type number; the row is skipped", lineNumber, number);
            return false;
        }
        LogPrintRed("EnemyData: line %d, %s: %g is outside %d..%d; the default is kept", lineNumber, column.name,
            number, column.lowest, column.highest);
    }
    if (read < kColumns)
        LogPrintRed("EnemyData: line %d has %d of %d fields; the rest keep their defaults", lineNumber, read, kColumns);

    StatBlock& stats = record->stats;
    int32_t* const targets[] = { &record->id, &stats.hp, &stats.sp, &stats.str, &stats.vit, &stats.agi, &stats.int_,
        &stats.dex, &stats.luk, &stats.exp };
    for (size_t i = 0; i < std::size(targets); ++i) {
        if (values[i].has_value())
            *targets[i] = *values[i];
    }
    for (HitBox& box : record->hitBoxes) {
        int32_t* const boxTargets[] = { &box.halfWidth, &box.halfHeight, &box.halfDepth, &box.footOffset };
        for (size_t i = 0; i < std::size(boxTargets); ++i) {
            if (values[10 + i].has_value())
                *boxTargets[i] = *values[10 + i];
        }
    }
    stats.maxHp = stats.hp;
    stats.maxSp = stats.sp;
    return true;
}

} // namespace

bool EnemyData::Load(const char* path)
{
    std::string text;
    if (FileReadWhole(path, kLargestEnemyData, text).end != FileWholeEnd::Read) {
        LogPrintRed("EnemyData: cannot open %s; the enemy table is empty", path);
        records_.clear();
        return false;
    }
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
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNumber == 1)
            continue; // the header
        if (line.empty())
            continue;
        // A line past the buffer would have been cut into pieces read as rows of their own; the
        // whole line is dropped instead.
        if (line.size() >= kLineLimit - 1) {
            LogPrintRed("EnemyData: line %d is longer than %zu bytes; skipped", lineNumber, kLineLimit - 2);
            continue;
        }
        auto record = std::make_unique<EnemyRecord>();
        if (ReadRow(line, lineNumber, record.get()))
            records_.push_back(std::move(record));
    }
    // Without a single row every enemy would keep what its pool record last held: worth a word.
    if (records_.empty())
        LogPrintRed("EnemyData: no rows were read; the enemy table is empty");
}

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
