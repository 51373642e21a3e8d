/*
 * Draws Shift-JIS text as textured quads from a glyph atlas that the font-sheet base class builds
 * from a font or loads from a file. Each atlas sheet gets one CSprite2D with that sheet as its
 * texture, and each character's glyph record chooses the sprite and the source rectangle.
 * DrawString and GetStringLastPos walk the text at a fixed pitch of font size plus the spacing set
 * by Clear; DrawStringEx and GetStringLastPosNoSpace advance by each glyph's width plus one. The
 * Last-position functions repeat a layout without drawing so callers can place following text. A
 * module-wide manager creates the objects, and the free functions forward to them.
 */
#include "engine/render2d/font_sprite2d.h"

#include "engine/core/log.h"
#include "engine/core/sjis_text.h"
#include "engine/render2d/sprite2d.h"
#include "engine/render2d/zoro3d.h"

#include <cmath>
#include <limits>

namespace {

CFontSprite2DMgr* g_manager = nullptr;

constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kCarriageReturn = 13;
constexpr uint16_t kTab = 9;
constexpr uint16_t kBackSpace = 8;
constexpr uint16_t kSpace = 32;

// The pen's x as a whole pixel; a pen pushed beyond the int range by a very long text stays at
// the range's end instead of wrapping.
int32_t PenX(float x)
{
    // Truncation is toward zero: 3.7 gives 3 and -3.7 gives -3. The tests are written negated so
    // that NaN fails the first one and yields the minimum.
    const float t = std::trunc(x);
    if (!(t > -2147483648.0f))
        return std::numeric_limits<int32_t>::min();
    // 2147483648.0f is exactly 2^31, so any truncated value below it fits in int32_t.
    if (!(t < 2147483648.0f))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(t);
}

// Walks a text character by character to its terminating zero.
template <class Step> void ForEachCode(const char* text, Step step)
{
    // A null text lays out nothing, so the pen stays where it started.
    if (!text)
        return;
    for (const char* p = text; *p;) {
        uint16_t code = 0;
        const uint32_t length = GetSjisCode(p, &code);
        // Each code is handed to step before p moves on, so the loop stops only at a zero byte
        // where a character would begin.
        step(code);
        p += length;
    }
}

} // namespace

CFontSprite2D::CFontSprite2D(CBaseMgr* manager)
    : CBaseFontSheet(manager)
{
}

CFontSprite2D::~CFontSprite2D()
{
    LogPrintRed("CFontSprite2D Destruct [%s]", GetName());
    LogNewLine();
    // Only the sheet sprites are released here; the sheets are held in the base class.
    ReleaseSprites();
}

void CFontSprite2D::OnLostDevice() { NoOperation(); }

void CFontSprite2D::OnResetDevice() { NoOperation(); }

void CFontSprite2D::ReleaseSprites()
{
    // Taken by reference so each slot is nulled after release, and a later call, from Rebuild and
    // then the destructor, releases nothing twice.
    for (CSprite2D*& sprite : sprites_) {
        if (sprite)
            sprite->Release();
        sprite = nullptr;
    }
}

bool CFontSprite2D::MakeSprites(uint32_t maxVertices)
{
    // Sprite i draws from sheet i; on a failed creation the sprites made so far stay in sprites_
    // until ReleaseSprites.
    for (uint32_t i = 0; i < sheetCount_; ++i) {
        LogPrint("　");
        CSprite2D* sprite = Sprite2DCreate(maxVertices, 1, sort_ != 0);
        if (!sprite)
            return false;
        // Each glyph record's sheet number picks this sprite, so the order of sprites must match
        // the order of sheets.
        sprite->SetTexture(0, sheets_[i]);
        sprites_[i] = sprite;
    }
    return true;
}

bool CFontSprite2D::Create(const char* text, uint32_t maxVertices, CFont* font, bool sort, bool antialias)
{
    LogPrint(" : Texture {");
    LogNewLine();
    if (!CBaseFontSheet::Create(text, font, antialias)) {
        LogPrintRed("Failed!");
        LogNewLine();
        return false;
    }
    LogNewLine();
    LogPrint("} Sprite {");
    LogNewLine();
    // Stored before MakeSprites, which reads sort_ when creating each sprite.
    sort_ = sort ? 1 : 0;
    if (!MakeSprites(maxVertices))
        return false;
    LogPrint("} : SHEET COUNT [ %u ] : ", sheetCount_);
    return true;
}

bool CFontSprite2D::CreateFromFile(const char* lfdFile, const char* texturePath, uint32_t maxVertices, bool sort)
{
    LogPrint(" : Texture {");
    LogNewLine();
    if (!LoadFromFile(lfdFile, texturePath)) {
        LogPrintRed("Failed!");
        LogNewLine();
        return false;
    }
    LogPrint("} Sprite {");
    LogNewLine();
    sort_ = sort ? 1 : 0;
    if (!MakeSprites(maxVertices))
        return false;
    LogPrint("} : SHEET COUNT [ %u ] : ", sheetCount_);
    return true;
}

void CFontSprite2D::Resize(uint32_t maxVertices)
{
    for (CSprite2D* sprite : sprites_) {
        if (sprite)
            sprite->Resize(maxVertices);
    }
}

bool CFontSprite2D::Rebuild(const char* text, uint32_t maxVertices)
{
    // When the base rebuild fails, the old sprites are kept; otherwise a fresh set is made for the
    // rebuilt sheets.
    if (!CBaseFontSheet::Rebuild(text))
        return false;
    ReleaseSprites();
    return MakeSprites(maxVertices);
}

void CFontSprite2D::Clear(int32_t spacing)
{
    for (CSprite2D* sprite : sprites_) {
        if (sprite)
            sprite->Clear();
    }
    // spacing_ only affects the fixed-pitch layout and GetStringLastPos, not DrawStringEx.
    spacing_ = spacing;
}

void CFontSprite2D::Flush()
{
    for (CSprite2D* sprite : sprites_) {
        if (sprite)
            sprite->Flush();
    }
}

void CFontSprite2D::Render()
{
    for (CSprite2D* sprite : sprites_) {
        if (sprite)
            sprite->Render();
    }
}

void CFontSprite2D::DrawGlyph(const LfdGlyphRecord& glyph, float x, float y, float z, uint32_t colour)
{
    CSprite2D* sprite = GetSprite(glyph.sheet);
    if (!sprite)
        return;
    const float width = static_cast<float>(glyph.right) - static_cast<float>(glyph.left);
    const float height = static_cast<float>(glyph.bottom) - static_cast<float>(glyph.top);
    // Source and destination share the cell size, so the glyph is drawn one-to-one from the atlas.
    const Rect2D dst { x, y, width, height };
    const Rect2D src { static_cast<float>(glyph.left), static_cast<float>(glyph.top), width, height };
    sprite->DrawSquare(&dst, z, &src, colour, 1);
}

void CFontSprite2D::DrawString(const char* text, int32_t x, int32_t y, float z, uint32_t colour)
{
    const int32_t size = static_cast<int32_t>(fontSize_);
    // For example, fontSize_ 24 and spacing 2 give a pitch of 26: 13 per single byte, 104 per tab.
    const float pitch = static_cast<float>(spacing_ + size);
    float penX = static_cast<float>(x);
    int32_t penY = y;
    ForEachCode(text, [&](uint16_t code) {
        // Each code breaks the line on its own, so "\r\n" moves the pen down two lines.
        if (code == kLineFeed || code == kCarriageReturn) {
            // Lines are size apart here; GetStringLastPos adds spacing_ to each break.
            penY += size;
            penX = static_cast<float>(x);
        } else if (code == kTab) {
            penX += pitch * 4;
        } else if (code == kBackSpace) {
            penX -= pitch;
        } else if (code == kSpace) {
            penX += pitch * 0.5f;
        } else if (const LfdGlyphRecord* glyph = FindGlyph(code)) {
            // The pen is cut to a whole pixel before the glyph's left bearing is added, so
            // fractional half pitches do not blur the quad.
            DrawGlyph(*glyph, static_cast<float>(PenX(penX)) + glyph->bearingLeft, static_cast<float>(penY), z, colour);
            // Codes below 256 are single bytes and take half the pitch.
            penX += code < 256 ? pitch * 0.5f : pitch;
        } else {
            // A character with no glyph still takes a full pitch, leaving a gap.
            penX += pitch;
        }
    });
}

void CFontSprite2D::DrawStringEx(const char* text, int32_t x, int32_t y, float z, uint32_t colour)
{
    const int32_t size = static_cast<int32_t>(fontSize_);
    float penX = static_cast<float>(x);
    int32_t penY = y;
    ForEachCode(text, [&](uint16_t code) {
        if (code == kLineFeed || code == kCarriageReturn) {
            penY += size;
            penX = static_cast<float>(x);
        } else if (code == kTab) {
            penX += static_cast<float>(size * 4);
        } else if (code == kBackSpace) {
            penX -= static_cast<float>(size);
        } else if (code == kSpace) {
            // A size of 25 moves 12.5; the fraction carries over to the next PenX.
            penX += static_cast<float>(size) * 0.5f;
        } else if (const LfdGlyphRecord* glyph = FindGlyph(code)) {
            // Each glyph sits one pixel right of the pen.
            DrawGlyph(*glyph, static_cast<float>(PenX(penX)) + 1.0f, static_cast<float>(penY), z, colour);
            // For example, a glyph 10 wide moves the pen 11.
            penX += static_cast<float>(glyph->width + 1);
        } else {
            // Integer halving: a size of 25 moves 12.
            penX += static_cast<float>(size / 2);
        }
    });
}

POINT* CFontSprite2D::GetStringLastPos(POINT* out, const char* text, int32_t x, int32_t y)
{
    const int32_t size = static_cast<int32_t>(fontSize_);
    const float pitch = static_cast<float>(spacing_ + size);
    float penX = static_cast<float>(x);
    int32_t penY = y;
    ForEachCode(text, [&](uint16_t code) {
        if (code == kLineFeed || code == kCarriageReturn) {
            penY += spacing_ + size;
            penX = static_cast<float>(x);
        } else if (code == kTab) {
            penX += pitch * 4;
        } else if (code == kBackSpace) {
            penX -= pitch;
        } else if (code == kSpace) {
            penX += pitch * 0.5f;
        } else if (FindGlyph(code)) {
            // The same advances as DrawString, counted without drawing.
            penX += code < 256 ? pitch * 0.5f : pitch;
        } else {
            penX += pitch;
        }
    });
    // With a null out nothing is written and null is returned.
    if (out)
        *out = { PenX(penX), penY };
    return out;
}

POINT* CFontSprite2D::GetStringLastPosNoSpace(POINT* out, const char* text, int32_t x, int32_t y)
{
    const int32_t size = static_cast<int32_t>(fontSize_);
    float penX = static_cast<float>(x);
    int32_t penY = y;
    ForEachCode(text, [&](uint16_t code) {
        if (code == kLineFeed || code == kCarriageReturn) {
            penY += size;
            penX = static_cast<float>(x);
        } else if (code == kTab) {
            penX += static_cast<float>(size * 4);
        } else if (code == kBackSpace) {
            penX -= static_cast<float>(size);
        } else if (code == kSpace) {
            // Integer halving here too: a size of 25 moves 12.
            penX += static_cast<float>(size / 2);
        } else if (const LfdGlyphRecord* glyph = FindGlyph(code)) {
            penX += static_cast<float>(glyph->width + 1);
        } else {
            penX += static_cast<float>(size / 2);
        }
    });
    if (out)
        *out = { PenX(penX), penY };
    return out;
}

CSprite2D* CFontSprite2D::GlyphSource(const char* p, Rect2D* src, uint32_t* length)
{
    if (!p)
        return nullptr;
    uint16_t code = 0;
    *length = GetSjisCode(p, &code);
    const LfdGlyphRecord* glyph = FindGlyph(code);
    if (!glyph)
        return nullptr;
    *src = { static_cast<float>(glyph->left), static_cast<float>(glyph->top),
        static_cast<float>(glyph->right) - static_cast<float>(glyph->left),
        static_cast<float>(glyph->bottom) - static_cast<float>(glyph->top) };
    // A sheet number of kMaxSheets or more gives no sprite, so the caller draws nothing.
    return GetSprite(glyph->sheet);
}

uint32_t CFontSprite2D::DrawChar(const char* p, const Rect2D* dst, float z, uint32_t colour)
{
    Rect2D src;
    uint32_t length = 0;
    CSprite2D* sprite = GlyphSource(p, &src, &length);
    if (!sprite)
        return 0;
    // The atlas rectangle is stretched over dst, whatever its size.
    sprite->DrawSquare(dst, z, &src, colour, 1);
    return length;
}

uint32_t CFontSprite2D::DrawCharRotate(const char* p, const Rect2D* dst, float z, uint32_t colour, uint32_t angle)
{
    Rect2D src;
    uint32_t length = 0;
    CSprite2D* sprite = GlyphSource(p, &src, &length);
    if (!sprite)
        return 0;
    sprite->DrawSquareRotate(dst, z, &src, colour, angle, 1, 0.0f, 0.0f);
    return length;
}

uint32_t CFontSprite2D::DrawCharRotateXYZ(
    const char* p, const Rect2D* dst, float z, uint32_t colour, uint32_t angleX, uint32_t angleY, uint32_t angleZ)
{
    Rect2D src;
    uint32_t length = 0;
    CSprite2D* sprite = GlyphSource(p, &src, &length);
    if (!sprite)
        return 0;
    sprite->DrawSquareRotateXYZ(dst, z, &src, colour, angleX, angleY, angleZ, 1);
    return length;
}

CFontSprite2D* CFontSprite2DMgr::Create(const char* text, uint32_t maxVertices, CFont* font, bool sort, bool antialias)
{
    // Both creation paths log under the same operation name.
    return CreateLogged<CFontSprite2D>(this, "CFontSprite2D::Create",
        [&](CFontSprite2D& object) { return object.Create(text, maxVertices, font, sort, antialias); });
}

CFontSprite2D* CFontSprite2DMgr::CreateFromFile(
    const char* lfdFile, const char* texturePath, uint32_t maxVertices, bool sort)
{
    return CreateLogged<CFontSprite2D>(this, "CFontSprite2D::Create",
        [&](CFontSprite2D& object) { return object.CreateFromFile(lfdFile, texturePath, maxVertices, sort); });
}

// ---- Public API ---------------------------------------------------------------------------------

CFontSprite2D* FontSprite2DCreateFromFile(
    const char* lfdFile, const char* texturePath, uint32_t, uint32_t maxVertices, bool sort)
{
    // The third argument is not used.
    return g_manager ? g_manager->CreateFromFile(lfdFile, texturePath, maxVertices, sort) : nullptr;
}

void FontSprite2DRelease(CFontSprite2D* font)
{
    // Once the module is finalised, release requests are ignored.
    if (font && g_manager)
        font->Release();
}

void FontSprite2DClear(CFontSprite2D* font, int32_t spacing)
{
    if (font)
        font->Clear(spacing);
}

void FontSprite2DFlush(CFontSprite2D* font)
{
    if (font)
        font->Flush();
}

void FontSprite2DRender(CFontSprite2D* font)
{
    if (font)
        font->Render();
}

void FontSprite2DDrawString(CFontSprite2D* font, const char* text, int32_t x, int32_t y, float z, uint32_t colour)
{
    if (font)
        font->DrawString(text, x, y, z, colour);
}

void FontSprite2DDrawStringP(CFontSprite2D* font, const char* text, int32_t x, int32_t y, float z, uint32_t colour)
{
    if (font)
        font->DrawStringEx(text, x, y, z, colour);
}

// ---- Module ---------------------------------------------------------------------------------

bool FontSprite2DInitialize() { return ManagerInitialize(g_manager, Zoro3D_GetDevice()); }

void FontSprite2DFinalize() { ManagerFinalize(g_manager); }

CFontSprite2DMgr* FontSprite2DGetManager() { return g_manager; }
