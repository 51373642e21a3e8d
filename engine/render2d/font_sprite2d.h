#pragma once
#include "engine/render2d/base_font_sheet.h"
#include "engine/render2d/base_mgr.h"
#include "engine/render2d/rect2d.h"
#include "platform/gfx/types.h"

#include <array>
#include <cstdint>

class CSprite2D;
using POINT = plat::gfx::Point;

// Shift-JIS text on the screen from a font atlas: one CSprite2D per sheet (vertex type 1, the
// sheet as its stage-0 texture), each glyph one textured quad in the sprite of its sheet. Used per
// frame as Clear, draws, Flush, Render. A full sheet sprite refuses further quads for the frame
// while the layout goes on.
//
// Control codes in both layouts: 10 and 13 start a new line at the starting x, 9 is four
// advances, 8 one advance back, 32 half an advance.
class CFontSprite2D : public CBaseFontSheet {
public:
    explicit CFontSprite2D(CBaseMgr* manager);

    // The sheet sprites and textures are restored by their own managers.
    void OnLostDevice() override;
    void OnResetDevice() override;

    using CBaseFontSheet::Create;
    using CBaseFontSheet::Rebuild;
    virtual bool Create(const char* text, uint32_t maxVertices, CFont* font, bool sort, bool antialias);
    virtual bool CreateFromFile(const char* lfdFile, const char* texturePath, uint32_t maxVertices, bool sort);
    virtual void Resize(uint32_t maxVertices);
    virtual bool Rebuild(const char* text, uint32_t maxVertices);
    // Empties every sheet sprite and sets the letter spacing of the fixed-pitch layout.
    virtual void Clear(int32_t spacing);
    virtual void Flush();
    virtual void Render();
    // Fixed pitch: font size plus the spacing per character, half of it for single bytes.
    virtual void DrawString(const char* text, int32_t x, int32_t y, float z, uint32_t colour);
    // Proportional: each glyph its cell width plus one pixel.
    virtual void DrawStringEx(const char* text, int32_t x, int32_t y, float z, uint32_t colour);
    // The glyph of the character at p stretched over dst; 0 when it has none, else its length.
    virtual uint32_t DrawChar(const char* p, const Rect2D* dst, float z, uint32_t colour);
    virtual uint32_t DrawCharRotate(const char* p, const Rect2D* dst, float z, uint32_t colour, uint32_t angle);
    virtual uint32_t DrawCharRotateXYZ(
        const char* p, const Rect2D* dst, float z, uint32_t colour, uint32_t angleX, uint32_t angleY, uint32_t angleZ);
    // The pen after a fixed-pitch layout (a line break moves down by font size plus spacing).
    virtual POINT* GetStringLastPos(POINT* out, const char* text, int32_t x, int32_t y);
    // The pen after a proportional layout (a space moves by half the font size).
    virtual POINT* GetStringLastPosNoSpace(POINT* out, const char* text, int32_t x, int32_t y);

    CSprite2D* GetSprite(uint32_t sheet) const { return sheet < kMaxSheets ? sprites_[sheet] : nullptr; }
    int32_t GetSpacing() const { return spacing_; }

protected:
    ~CFontSprite2D() override;

private:
    bool MakeSprites(uint32_t maxVertices);
    void ReleaseSprites();
    // The glyph's quad at (x, y) in its cell size.
    void DrawGlyph(const LfdGlyphRecord& glyph, float x, float y, float z, uint32_t colour);
    // The sprite and source rectangle of the character at p; null sprite when it has no glyph.
    CSprite2D* GlyphSource(const char* p, Rect2D* src, uint32_t* length);

    uint32_t sort_ = 0;
    int32_t spacing_ = 0;
    std::array<CSprite2D*, kMaxSheets> sprites_ {};
};

class CFontSprite2DMgr : public CBaseMgr {
public:
    using CBaseMgr::CBaseMgr;
    virtual CFontSprite2D* Create(const char* text, uint32_t maxVertices, CFont* font, bool sort, bool antialias);
    virtual CFontSprite2D* CreateFromFile(
        const char* lfdFile, const char* texturePath, uint32_t maxVertices, bool sort);

protected:
    ~CFontSprite2DMgr() override = default;
};

// The public font-sprite API; every function ignores a null object.
CFontSprite2D* FontSprite2DCreateFromFile(
    const char* lfdFile, const char* texturePath, uint32_t unused, uint32_t maxVertices, bool sort);
void FontSprite2DRelease(CFontSprite2D* font);
void FontSprite2DClear(CFontSprite2D* font, int32_t spacing);
void FontSprite2DFlush(CFontSprite2D* font);
void FontSprite2DRender(CFontSprite2D* font);
void FontSprite2DDrawString(CFontSprite2D* font, const char* text, int32_t x, int32_t y, float z, uint32_t colour);
void FontSprite2DDrawStringP(CFontSprite2D* font, const char* text, int32_t x, int32_t y, float z, uint32_t colour);

// The module.
bool FontSprite2DInitialize();
CFontSprite2DMgr* FontSprite2DGetManager();
void FontSprite2DFinalize();
