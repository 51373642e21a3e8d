/*
 * Checks an LFD font-sheet file held in memory and unpacks it into an LfdFile. LfdParse first
 * confirms the magic and reads the sheet and glyph counts. It then bounds every later read with
 * one size check before copying the index, the sheet names and the glyph records. Format builds
 * the error texts.
 */
#include "engine/render2d/lfd_format.h"

#include "platform/os/le_bytes.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace {

// Formats into a 160-byte buffer, and vsnprintf cuts longer text short.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...)
{
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

} // namespace

bool LfdHasMagic(std::span<const uint8_t> data)
{
    // The literal's terminator is the fourth byte compared, so the data must start with the three
    // letters in either case and then a zero byte; toupper leaves the zero unchanged.
    static constexpr char kMagic[] = "LFD";
    if (data.size() < 4)
        return false;
    for (size_t i = 0; i < 4; ++i) {
        if (std::toupper(data[i]) != kMagic[i])
            return false;
    }
    return true;
}

bool LfdParse(std::span<const uint8_t> data, LfdFile& out, std::string& error)
{
    if (!LfdHasMagic(data) || data.size() < kLfdHeaderSize) {
        error = "LFDファイルではありません";
        return false;
    }
    const uint32_t sheetCount = data[5];
    const uint32_t glyphCount = plat::le::get_u16(data, 10);
    if (sheetCount > kLfdMaxSheets) {
        error = Format("シート数が多すぎます [ %u / %u ]", sheetCount, kLfdMaxSheets);
        return false;
    }
    // Index, names and records lie one after another, so this one size covers every read below.
    // For example, 2 sheets and 100 glyphs give recordsOffset 25700 + 64 = 25764 and needed 25764
    // + 1200 = 26964.
    const size_t recordsOffset = kLfdNamesOffset + size_t { kLfdSheetNameSize } * sheetCount;
    const size_t needed = recordsOffset + size_t { kLfdRecordSize } * glyphCount;
    if (data.size() < needed) {
        error = Format("ファイルサイズが不足しています [ %u / %u ]", static_cast<unsigned>(data.size()),
            static_cast<unsigned>(needed));
        return false;
    }

    LfdFile file;
    file.fontSize = data[4];
    file.sheetWidth = plat::le::get_u16(data, 6);
    file.sheetHeight = plat::le::get_u16(data, 8);
    for (uint32_t slot = 0; slot < kFontIndexSize; ++slot) {
        const uint16_t glyph = plat::le::get_u16(data, kLfdHeaderSize + size_t { slot } * 2);
        // kFontNoGlyph marks an empty slot and is let through; any other number must name one of
        // the glyphs.
        if (glyph != kFontNoGlyph && glyph >= glyphCount) {
            error = Format("グリフ番号が範囲外です [ %u / %u ]", glyph, glyphCount);
            return false;
        }
        file.index[slot] = glyph;
    }
    for (uint32_t i = 0; i < sheetCount; ++i) {
        const auto* name
            = reinterpret_cast<const char*>(data.data() + kLfdNamesOffset + size_t { i } * kLfdSheetNameSize);
        size_t length = 0;
        // A name either uses all 32 bytes with no terminator or stops at its first zero.
        while (length < kLfdSheetNameSize && name[length] != '\0')
            ++length;
        file.sheetNames.emplace_back(name, length);
    }
    file.glyphs.resize(glyphCount);
    for (uint32_t i = 0; i < glyphCount; ++i) {
        const size_t at = recordsOffset + size_t { i } * kLfdRecordSize;
        LfdGlyphRecord& record = file.glyphs[i];
        record.sheet = data[at];
        record.bearingLeft = data[at + 1];
        record.width = data[at + 2];
        record.bearingRight = data[at + 3];
        record.left = plat::le::get_u16(data, at + 4);
        record.top = plat::le::get_u16(data, at + 6);
        record.right = plat::le::get_u16(data, at + 8);
        record.bottom = plat::le::get_u16(data, at + 10);
        if (record.sheet >= sheetCount) {
            error = Format("グリフのシート番号が範囲外です [ %u / %u ]", record.sheet, sheetCount);
            return false;
        }
    }
    // The result is built in a local LfdFile and moved out only here, so out stays as it was on
    // every failure.
    out = std::move(file);
    return true;
}
