#include "engine/render2d/base_font_sheet.h"

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/sjis_text.h"
#include "engine/render2d/font_code_index.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"

#include <cstdio>
#include <span>
#include <string>

CBaseFontSheet::CBaseFontSheet(CBaseMgr* manager)
    : CDeviceObject(manager)
{
}

CBaseFontSheet::~CBaseFontSheet() { ReleaseSheets(); }

void CBaseFontSheet::ReleaseSheets()
{
    for (CTexture*& sheet : sheets_) {
        if (sheet)
            sheet->Release();
        sheet = nullptr;
    }
}

uint16_t CBaseFontSheet::CodeToIndex(uint16_t code) { return ::CodeToIndex(code); }

bool CBaseFontSheet::Create(const char*, CFont*, bool)
{
    LogPrintRed("システムフォントからのフォントシート生成には未対応です");
    LogNewLine();
    return false;
}

bool CBaseFontSheet::Rebuild(const char*)
{
    // Only an atlas built from a font can be rebuilt, and none is built from a font yet.
    if (!font_)
        return false;
    return Create(nullptr, font_, antialias_);
}

bool CBaseFontSheet::LoadFromFile(const char* lfdFile, const char* texturePath)
{
    void* data = nullptr;
    uint32_t size = 0;
    if (!lfdFile || !FileLoad(lfdFile, &data, &size))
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
    if (!LfdHasMagic(bytes))
        return false;
    LfdFile file;
    std::string error;
    if (!LfdParse(bytes, file, error)) {
        LogPrintRed("フォントシートが壊れています [ %s ]", error.c_str());
        LogNewLine();
        return false;
    }

    ReleaseSheets();
    fontSize_ = file.fontSize;
    sheetWidth_ = file.sheetWidth;
    sheetHeight_ = file.sheetHeight;
    sheetCount_ = static_cast<uint32_t>(file.sheetNames.size());
    for (uint32_t i = 0; i < sheetCount_ && texturePath; ++i) {
        const std::string& name = file.sheetNames[i];
        LogPrint("　");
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
    if (glyph == kFontNoGlyph || glyph >= glyphCount_)
        return nullptr;
    return &glyphs_[glyph];
}

bool CBaseFontSheet::GetGlyphMetrics(const char* p, uint32_t* bearingLeft, uint32_t* width, uint32_t* bearingRight)
{
    if (!p)
        return false;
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
