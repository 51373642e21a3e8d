/*
 * Builds or loads a glyph atlas for a font. A code index maps each character code to a glyph
 * record, which names a sheet texture and the rectangle holding the glyph, with its bearings.
 * Create draws each character of a multibyte text (read through GetSjisCode) into square
 * power-of-two sheets through the font's render target, packing glyphs left to right in rows one
 * cell high and opening a new sheet when the rows run out. LoadFromMemory instead takes the
 * sheets, index and records from a parsed LFD file, and FindGlyph and GetGlyphMetrics read either
 * result the same way.
 */
#include "engine/render2d/base_font_sheet.h"

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/sjis_text.h"
#include "engine/render2d/font.h"
#include "engine/render2d/font_code_index.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

CBaseFontSheet::CBaseFontSheet(CBaseMgr* manager)
    : CDeviceObject(manager)
{
}

CBaseFontSheet::~CBaseFontSheet()
{
    ReleaseSheets();
    if (font_)
        font_->Release();
}

// Each slot is nulled, so a later ReleaseSheets, Create or destructor finds nothing to release
// twice.
void CBaseFontSheet::ReleaseSheets()
{
    for (CTexture*& sheet : sheets_) {
        if (sheet)
            sheet->Release();
        sheet = nullptr;
    }
}

uint16_t CBaseFontSheet::CodeToIndex(uint16_t code) { return ::CodeToIndex(code); }

bool CBaseFontSheet::Create(const char* text, CFont* font, bool antialias)
{
    if (!font) {
        LogPrintRed("フォントが指定されていません");
        LogNewLine();
        return false;
    }
    // An atlas made again starts from nothing; it keeps exactly one reference to its font.
    font->AddRef();
    if (font_)
        font_->Release();
    font_ = font;
    antialias_ = antialias;
    ReleaseSheets();
    glyphs_.assign(kFontIndexSize, LfdGlyphRecord {});
    for (LfdGlyphRecord& glyph : glyphs_)
        glyph.sheet = 255;
    index_.fill(kFontNoGlyph);
    glyphCount_ = 0;
    sheetCount_ = 0;

    if (!text)
        text = "";
    // A cell is the font size plus one pixel of margin on each side; glyphs are drawn one pixel in
    // from their cell's top-left.
    const uint32_t cell = font->GetSize() + 2;
    // The area assumes one full cell per byte of text. For example, 10 bytes at size 14 give a
    // cell of 16 and an area of 2560, and the side doubles from 2 up to 64, since 64 x 64 = 4096
    // is the first square of at least 2560. Empty text keeps the side at 1.
    const uint64_t area = uint64_t { std::strlen(text) } * cell * cell;
    uint64_t side = 1;
    if (area > 1) {
        side = 2;
        while (side * side < area)
            side *= 2;
    }
    DeviceCaps caps;
    Zoro3D_GetCaps(&caps);
    // Clamped to what the device accepts, so the sheet may be narrower or shorter than the square.
    sheetWidth_ = static_cast<uint32_t>(std::min<uint64_t>(side, caps.maxTextureWidth));
    sheetHeight_ = static_cast<uint32_t>(std::min<uint64_t>(side, caps.maxTextureHeight));
    // Zero when a sheet is shorter than one cell; that only fails once a glyph has to be placed.
    const uint32_t rowsPerSheet = sheetHeight_ / cell;
    fontSize_ = font->GetSize();

    // The sheets are drawn through the font's target; whatever it drew on before gets it back.
    CTexture* const previousTarget = font->GetTarget();
    if (previousTarget)
        previousTarget->AddRef();
    // Every exit after this point goes through finish, which ends drawing, restores the earlier
    // target and drops the extra reference to it.
    const auto finish = [&](bool ok) {
        font->End();
        font->SetTarget(previousTarget);
        if (previousTarget)
            previousTarget->Release();
        return ok;
    };
    // The count rises only when the texture was created, so sheets_[sheetCount_ - 1] is always a
    // live sheet.
    const auto newSheet = [&] {
        LogPrint("　");
        sheets_[sheetCount_] = TextureCreate(sheetWidth_, sheetHeight_, kSheetFormatKind);
        if (!sheets_[sheetCount_])
            return false;
        ++sheetCount_;
        return true;
    };
    if (!newSheet())
        return finish(false);

    std::vector<uint32_t> rowX(rowsPerSheet, 0);
    uint32_t row = 0;
    for (const char* p = text; *p;) {
        uint16_t code = 0;
        // GetSjisCode returns how many bytes the character took.
        p += GetSjisCode(p, &code);
        // A code outside the index, or bytes that make no character, get no glyph.
        const uint16_t slot = ::CodeToIndex(code);
        if (slot >= kFontIndexSize || !plat::glyph::code_to_unicode(code))
            continue;
        if (rowsPerSheet == 0) {
            LogPrintRed("フォントシートに文字が入りません [ %u x %u ]", sheetWidth_, sheetHeight_);
            LogNewLine();
            return finish(false);
        }
        for (;;) {
            CTexture* sheet = sheets_[sheetCount_ - 1];
            font->SetTarget(sheet);
            font->Begin(false);
            ABC abc;
            font->MeasureChar(code, &abc);
            // The black box plus two margin pixels: with b = 12 the glyph takes 14, and the next
            // one in the row starts 14 further on.
            const uint32_t w = abc.b + 2;
            // A glyph fits only if it ends strictly left of the sheet's width; otherwise the next
            // row is tried, and past the last row a new sheet is opened.
            if (uint64_t { rowX[row] } + w < sheetWidth_) {
                // A character met again is measured but neither drawn nor recorded a second time.
                if (index_[slot] == kFontNoGlyph) {
                    index_[slot] = static_cast<uint16_t>(glyphCount_);
                    const int32_t x = static_cast<int32_t>(rowX[row] + 1);
                    const int32_t y = static_cast<int32_t>(row * cell + 1);
                    if (antialias)
                        font->DrawCharAA(x, y, 0xFFFFFFFF, code);
                    else
                        font->DrawChar(x, y, 0xFFFFFFFF, code);
                    LfdGlyphRecord& glyph = glyphs_[glyphCount_];
                    glyph.sheet = static_cast<uint8_t>(sheetCount_ - 1);
                    glyph.bearingLeft = static_cast<uint8_t>(abc.a);
                    glyph.width = static_cast<uint8_t>(w);
                    glyph.bearingRight = static_cast<uint8_t>(abc.c);
                    glyph.left = static_cast<uint16_t>(rowX[row]);
                    glyph.top = static_cast<uint16_t>(row * cell);
                    glyph.right = static_cast<uint16_t>(glyph.left + w);
                    glyph.bottom = static_cast<uint16_t>(glyph.top + cell);
                    ++glyphCount_;
                    rowX[row] += w;
                }
                font->End();
                break;
            }
            font->End();
            if (++row >= rowsPerSheet) {
                // A new sheet starts every row at x = 0.
                std::fill(rowX.begin(), rowX.end(), 0u);
                // The table has room for 32 sheets, and a text that needs the 32nd is refused.
                if (sheetCount_ + 1 >= kMaxSheets) {
                    LogPrintRed("フォントシートが足りません");
                    LogNewLine();
                    return finish(false);
                }
                if (!newSheet())
                    return finish(false);
                row = 0;
            }
        }
    }
    // Runs once all glyphs are drawn, for every sheet made.
    for (uint32_t i = 0; i < sheetCount_; ++i)
        sheets_[i]->UpdateTexture();
    return finish(true);
}

// Holds its own reference across Create, because Create releases font_, which is this same font.
bool CBaseFontSheet::Rebuild(const char* text)
{
    if (!font_)
        return false;
    // Create starts the atlas afresh and swaps its one font reference for a new one.
    CFont* const font = font_;
    font->AddRef();
    const bool ok = Create(text, font, antialias_);
    font->Release();
    return ok;
}

bool CBaseFontSheet::LoadFromFile(const char* lfdFile, const char* texturePath)
{
    void* data = nullptr;
    uint32_t size = 0;
    // kLfdLargestFile caps the size of file that is loaded.
    if (!lfdFile || !FileLoad(lfdFile, &data, &size, kLfdLargestFile))
        return false;
    const bool ok = LoadFromMemory(static_cast<const uint8_t*>(data), size, texturePath);
    FileFree(data);
    return ok;
}

bool CBaseFontSheet::LoadFromMemory(const uint8_t* data, uint32_t size, const char* texturePath)
{
    if (!data)
        return false;
    const std::span<const uint8_t> bytes(data, size);
    // Data without the magic is refused without a log line; only a parse failure is logged.
    if (!LfdHasMagic(bytes))
        return false;
    LfdFile file;
    std::string error;
    if (!LfdParse(bytes, file, error)) {
        LogPrintRed("フォントシートが壊れています [ %s ]", error.c_str());
        LogNewLine();
        return false;
    }

    // The old sheets go only after the file has parsed, so a refused or corrupt file leaves the
    // atlas as it was; font_ is never changed here.
    ReleaseSheets();
    fontSize_ = file.fontSize;
    sheetWidth_ = file.sheetWidth;
    sheetHeight_ = file.sheetHeight;
    sheetCount_ = static_cast<uint32_t>(file.sheetNames.size());
    // Without a texture path the sheet count is still set, but every slot stays null.
    for (uint32_t i = 0; i < sheetCount_ && texturePath; ++i) {
        const std::string& name = file.sheetNames[i];
        LogPrint("　");
        // A path starting with '.' is a suffix appended to each sheet name, so sheet A with .dds
        // loads A.dds. A missing file is logged and leaves that slot null while the rest still
        // load.
        if (texturePath[0] == '.') {
            char path[kFilePathSize];
            std::snprintf(path, sizeof path, "%s%s", name.c_str(), texturePath);
            sheets_[i] = TextureCreateFromFile(path, kSheetFormatKind, 0);
            if (!sheets_[i]) {
                LogPrintRed("ファイルがみつかりません [ %s ]", path);
                LogNewLine();
            }
        } else {
            // Any other path names a LAG archive holding every sheet under its sheet name.
            sheets_[i] = TextureCreateFromLAG(texturePath, name.c_str(), kSheetFormatKind);
        }
    }
    index_ = file.index;
    glyphs_ = std::move(file.glyphs);
    glyphCount_ = static_cast<uint32_t>(glyphs_.size());
    return true;
}

const LfdGlyphRecord* CBaseFontSheet::FindGlyph(uint16_t code) const
{
    const uint16_t slot = ::CodeToIndex(code);
    if (slot >= kFontIndexSize)
        return nullptr;
    const uint16_t glyph = index_[slot];
    // The second test turns away an index entry that points past the records held.
    if (glyph == kFontNoGlyph || glyph >= glyphCount_)
        return nullptr;
    return &glyphs_[glyph];
}

bool CBaseFontSheet::GetGlyphMetrics(const char* p, uint32_t* bearingLeft, uint32_t* width, uint32_t* bearingRight)
{
    if (!p)
        return false;
    // The code is read from the character at p.
    const LfdGlyphRecord* glyph = FindGlyph(GetSjisCharCode(p));
    if (!glyph)
        return false;
    if (bearingLeft)
        *bearingLeft = glyph->bearingLeft;
    if (width)
        *width = glyph->width;
    if (bearingRight)
        *bearingRight = glyph->bearingRight;
    return true;
}

uint32_t CBaseFontSheet::GetFontSize(uint32_t* out)
{
    if (out)
        *out = fontSize_;
    return fontSize_;
}
