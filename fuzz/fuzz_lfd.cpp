// LFD font sheets are files a player can replace or damage: any bytes must be refused or give
// tables whose every glyph number and sheet number stays inside its table.

#include "engine/render2d/font_code_index.h"
#include "engine/render2d/lfd_format.h"
#include "fuzz/fuzz_entry.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    LfdFile file;
    std::string error;
    if (!LfdParse(std::span<const uint8_t>(data, size), file, error))
        return 0;
    if (file.sheetNames.size() > kLfdMaxSheets)
        std::abort();
    for (const std::string& name : file.sheetNames)
        if (name.size() > kLfdSheetNameSize)
            std::abort();
    for (const LfdGlyphRecord& glyph : file.glyphs)
        if (glyph.sheet >= file.sheetNames.size())
            std::abort();
    // Every character code finds either no glyph or a record that exists.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        const uint16_t slot = CodeToIndex(static_cast<uint16_t>(code));
        if (slot >= kFontIndexSize)
            continue;
        const uint16_t glyph = file.index[slot];
        if (glyph != kFontNoGlyph && glyph >= file.glyphs.size())
            std::abort();
    }
    return 0;
}
