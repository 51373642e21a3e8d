#pragma once
#include "engine/model3d/style.h"
#include "engine/render2d/base_font_sheet.h"
#include "engine/render2d/base_mgr.h"

#include <array>
#include <cstdint>

class CSprite3D;

// Shift-JIS text in world space from a font atlas: one CSprite3D per sheet (one UV set, the sheet
// as its stage-0 texture). A string is laid out in font pixels centred on the style's position,
// scaled so one font size becomes the requested height, and each glyph pushed as a quad in the
// style's plane into the sprite of its sheet. Per frame: Clear, draws, Flush, Render.
class CFontSprite3D : public CBaseFontSheet {
public:
    explicit CFontSprite3D(CBaseMgr* manager);

    // The sheet sprites and textures follow their own managers through a device reset.
    void OnLostDevice() override;
    void OnResetDevice() override;

    // The widest line in columns: one per byte, four for a tab; lines end at a newline.
    virtual uint32_t GetStringColumns(const char* text);
    using CBaseFontSheet::Create;
    using CBaseFontSheet::Rebuild;
    virtual bool Create(const char* text, uint32_t maxVertices, CFont* font, bool antialias);
    virtual bool CreateFromFile(const char* lfdFile, const char* texturePath, uint32_t maxVertices);
    virtual bool Rebuild(const char* text, uint32_t maxVertices);
    virtual void Resize(uint32_t maxVertices);
    virtual void Clear();
    virtual void Flush();
    virtual void Render();
    // Fixed pitch: each glyph placed in its cell, a full font size for a double-byte character
    // and half for a single byte; a new line goes the other way to DrawString's.
    virtual bool DrawStringEx(const char* text, const CStyle* style, float height, uint32_t colour);
    // Proportional: each glyph its cell width plus one pixel.
    virtual bool DrawString(const char* text, const CStyle* style, float height, uint32_t colour);

    CSprite3D* GetSprite(uint32_t sheet) const { return sheet < kMaxSheets ? sprites_[sheet] : nullptr; }

protected:
    ~CFontSprite3D() override;

private:
    bool MakeSprites(uint32_t maxVertices);
    // The tail of both creations: the red line when the sheets did not load, else the sheet
    // sprites and the green line.
    bool FinishCreate(bool sheetsLoaded, uint32_t maxVertices);
    void ReleaseSprites();
    bool Layout(const char* text, const CStyle* style, float height, uint32_t colour, bool fixedPitch);

    std::array<CSprite3D*, kMaxSheets> sprites_ {};
};

class CFontSprite3DMgr : public CBaseMgr {
public:
    using CBaseMgr::CBaseMgr;
    virtual CFontSprite3D* Create(const char* text, uint32_t maxVertices, CFont* font, bool antialias);
    virtual CFontSprite3D* CreateFromFile(const char* lfdFile, const char* texturePath, uint32_t maxVertices);

protected:
    ~CFontSprite3DMgr() override = default;
};

bool FontSprite3DInitialize();
void FontSprite3DFinalize();
CFontSprite3DMgr* FontSprite3DGetManager();
