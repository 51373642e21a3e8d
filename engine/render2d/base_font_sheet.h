#pragma once
#include "engine/render2d/device_object.h"
#include "engine/render2d/lfd_format.h"

#include <array>
#include <cstdint>
#include <vector>

class CFont;
class CTexture;

// The glyph atlas behind texture text: up to 32 sheet textures, the glyph index of every
// Shift-JIS code and one record per glyph (its sheet, cell and horizontal metrics). Filled from
// an LFD file whose sheet pictures are image files beside it (or entries of a LAG archive), or
// drawn from a system font for the characters of a text.
//
// Abstract: the drawing classes derive from it. The sheet textures restore themselves through
// their own manager, so device loss is left to the derived class.
class CBaseFontSheet : public CDeviceObject {
public:
    static constexpr uint32_t kMaxSheets = kLfdMaxSheets;
    // The texture format kind of sheet pages: alpha kept, uncompressed first.
    static constexpr uint32_t kSheetFormatKind = 12;

    explicit CBaseFontSheet(CBaseMgr* manager);

    // Slot of a code in the glyph index, or 0xFFFF; the same for every atlas.
    virtual uint16_t CodeToIndex(uint16_t code);
    // An atlas of the distinct characters of a text, drawn in opaque white with the font: square
    // sheets sized from the text's byte count and the cell (font size + 2), at most the device's
    // texture size, filled row by row. Holds one reference to the font. False (red line) without
    // a font, when a sheet cannot be made, or when the text needs a 32nd sheet. Codes outside the
    // glyph index and bytes that make no character are skipped.
    virtual bool Create(const char* text, CFont* font, bool antialias);
    // Loads the file through the file system and reads it; false (atlas unchanged, red log line
    // for a damaged file) when it cannot be loaded or is refused.
    //
    // texturePath null: tables only. Beginning with '.': sheet i is the image file "<name><path>".
    // Anything else names a LAG archive holding the sheets by name.
    virtual bool LoadFromFile(const char* lfdFile, const char* texturePath);
    virtual bool LoadFromMemory(const uint8_t* data, uint32_t size, const char* texturePath);
    // The atlas of Create made again for another text with the same font and antialias setting;
    // false for an atlas that was not made from a font.
    virtual bool Rebuild(const char* text);
    // Metrics of the character at p; false when it has no glyph. Each output may be null.
    virtual bool GetGlyphMetrics(const char* p, uint32_t* bearingLeft, uint32_t* width, uint32_t* bearingRight);
    virtual uint32_t GetFontSize(uint32_t* out);

    // The glyph of a character code, or null.
    const LfdGlyphRecord* FindGlyph(uint16_t code) const;
    uint32_t GetSheetCount() const { return sheetCount_; }
    uint32_t GetGlyphCount() const { return glyphCount_; }
    uint32_t GetSheetWidth() const { return sheetWidth_; }
    uint32_t GetSheetHeight() const { return sheetHeight_; }
    // Null for an absent sheet (its picture could not be loaded).
    CTexture* GetSheet(uint32_t i) const { return i < kMaxSheets ? sheets_[i] : nullptr; }

protected:
    ~CBaseFontSheet() override;

    void ReleaseSheets();

    CFont* font_ = nullptr;
    std::vector<LfdGlyphRecord> glyphs_;
    std::array<CTexture*, kMaxSheets> sheets_ {};
    std::array<uint16_t, kFontIndexSize> index_ {};
    uint32_t sheetWidth_ = 0;
    uint32_t sheetHeight_ = 0;
    uint32_t sheetCount_ = 0;
    uint32_t fontSize_ = 0;
    uint32_t glyphCount_ = 0;
    bool antialias_ = false;
};
