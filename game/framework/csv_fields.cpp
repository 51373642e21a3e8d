/*
 * Finds the n-th comma-separated field of a line by skipping n commas, then either reads the
 * field's leading number with strtod or copies it as text. Each reader first asks FindField for
 * the field's start. When the field or the output is missing it returns false and writes nothing.
 * The int reader narrows the double through ClampToInt32.
 */
#include "game/framework/csv_fields.h"

#include "engine/core/sjis_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The start of field n, or null when the line has fewer fields.
const char* FindField(const char* line, int32_t n)
{
    if (!line)
        return nullptr;
    const char* p = line;
    // For "12,abc" with n=1, the first strstr finds the comma at index 2 and p moves to 'a'; with
    // n=2 no second comma is found and the result is null.
    for (int32_t i = 0; i < n; ++i) {
        p = std::strstr(p, ",");
        if (!p)
            return nullptr;
        ++p;
    }
    return p;
}

} // namespace

int32_t ClampToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // The comparison is done in double and uses >=, so 2147483647.0 itself, 1e300 and +infinity
    // all return through this branch.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

bool ReadCsvFloat(float* out, const char* line, int32_t n)
{
    const char* field = FindField(line, n);
    if (!field || !out)
        return false;
    *out = static_cast<float>(std::strtod(field, nullptr));
    return true;
}

bool ReadCsvInt(int32_t* out, const char* line, int32_t n)
{
    const char* field = FindField(line, n);
    if (!field || !out)
        return false;
    *out = ClampToInt32(std::strtod(field, nullptr));
    return true;
}

bool ReadCsvNumber(double* out, const char* line, int32_t n)
{
    const char* field = FindField(line, n);
    if (!field || !out)
        return false;
    *out = std::strtod(field, nullptr);
    return true;
}

bool ReadCsvString(char* out, size_t outSize, const char* line, int32_t n)
{
    const char* field = FindField(line, n);
    if (!field || !out || outSize == 0)
        return false;
    // A comma is searched for before a line break, so in "a\nb,c" field 0 is "a\nb".
    const char* end = std::strstr(field, ",");
    if (!end)
        end = std::strstr(field, "\n");
    if (!end)
        end = field + std::strlen(field);
    const size_t length = static_cast<size_t>(end - field);
    // Cut a field too long for the buffer between characters, never inside a two-byte one.
    size_t kept = 0;
    while (kept < length) {
        // A lead byte that is the field's last byte counts as one byte, so it is never paired with
        // the delimiter that follows it.
        const size_t step = IsSjisLeadByte(static_cast<uint8_t>(field[kept])) && kept + 1 < length ? 2 : 1;
        // Reserving outSize - 1 leaves room for the terminator: with outSize 4 and a field of "ab"
        // plus a two-byte character, kept reaches 2, then 2+2 > 3 stops the copy.
        if (kept + step > outSize - 1)
            break;
        kept += step;
    }
    std::memcpy(out, field, kept);
    out[kept] = '\0';
    return true;
}
