#include "game/field/records/enemy_data.h"

#include <algorithm>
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

// The six stats go into the damage and hit formulas, which square a tenth of Str and add Dex to
// Str. Players raise a stat to 99 and the shipped table's strongest enemy has a Str of 185; at
// 9,999 an enemy's attack (Str + (Str / 10)^2) is about a million, past any party's HP, and every
// such formula stays far inside 32 bits.
constexpr int32_t kLargestStat = 9999;
// The toughest enemy of the shipped table has 6,500 HP and a party hits for hundreds; an enemy of a
// million would take an hour to fell. Experience is shared out in doubles and added with
// saturation, so the column may hold any count.
constexpr int32_t kLargestPool = 999999;

struct Column {
    const char* name;
    int32_t lowest, highest;
};
constexpr std::array<Column, kColumns> kColumnRanges = { {
    { "id", INT32_MIN, INT32_MAX },
    { "hp", 0, kLargestPool },
    { "sp", 0, kLargestPool },
    { "str", 0, kLargestStat },
    { "vit", 0, kLargestStat },
    { "agi", 0, kLargestStat },
    { "int", 0, kLargestStat },
    { "dex", 0, kLargestStat },
    { "luk", 0, kLargestStat },
    { "exp", 0, INT32_MAX },
    { "halfWidth", 0, kLargestBox },
    { "halfHeight", 0, kLargestBox },
    { "halfDepth", 0, kLargestBox },
    { "footOffset", -kLargestBox, kLargestBox },
} };

// The column's value truncated toward zero and brought into the column's range; nothing when it is
// not a number.
std::optional<int32_t> IntoRange(double value, const Column& column)
{
    const double whole = std::trunc(value);
    if (std::isnan(whole))
        return std::nullopt;
    return static_cast<int32_t>(std::clamp(whole, double(column.lowest), double(column.highest)));
}

// Fills the record from one row; false when the row has no usable id and is to be dropped. A number
// past its column's range is brought to the nearest end of it; a field the row lacks, or that is no
// number, keeps its default.
bool ReadRow(std::string_view text, const char* file, int32_t lineNumber, EnemyRecord* record)
{
    const std::string line(text);
    std::array<std::optional<int32_t>, kColumns> values {};
    int32_t read = 0;
    for (; read < kColumns; ++read) {
        const Column& column = kColumnRanges[size_t(read)];
        double number = 0;
        if (!ReadCsvNumber(&number, line.c_str(), read))
            break;
        const std::optional<int32_t> value = IntoRange(number, column);
        if (value.has_value() && *value == std::trunc(number)) {
            values[size_t(read)] = value;
            continue;
        }
        if (read == 0) {
            LogPrintRed("EnemyData: line %d of %s: the id %g is not a type number; the row is skipped", lineNumber,
                file, number);
            return false;
        }
        values[size_t(read)] = value;
        if (value.has_value())
            LogPrintRed("EnemyData: line %d of %s, %s: %g is outside %d..%d; %d is used", lineNumber, file, column.name,
                number, column.lowest, column.highest, *value);
        else
            LogPrintRed("EnemyData: line %d of %s, %s: %g is not a number; the default is kept", lineNumber, file,
                column.name, number);
    }
    if (read < kColumns)
        LogPrintRed("EnemyData: line %d of %s has %d of %d fields; the rest keep their defaults", lineNumber, file,
            read, kColumns);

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
    LoadText(text, path);
    return true;
}

void EnemyData::LoadText(std::string_view text, const char* file)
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
            LogPrintRed("EnemyData: line %d of %s is longer than %zu bytes; skipped", lineNumber, file, kLineLimit - 2);
            continue;
        }
        auto record = std::make_unique<EnemyRecord>();
        if (ReadRow(line, file, lineNumber, record.get()))
            records_.push_back(std::move(record));
    }
    // Without a single row every enemy would keep what its pool record last held: worth a word.
    if (records_.empty())
        LogPrintRed("EnemyData: no rows were read from %s; the enemy table is empty", file);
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
