/*
 * Draws Shift-JIS text as world-space quads, with one CSprite3D per font sheet. MakeSprites builds
 * those sprites after the sheets load and hands each sheet to its sprite as texture 0. Layout
 * walks the string code by code and moves a pen in font pixels. Control codes and glyphless codes
 * only advance the pen. Each glyph becomes a quad scaled by height / fontSize_, turned into the
 * style's plane, offset by the style's position, and pushed into the sprite of its sheet. Clear,
 * Flush and Render pass straight through to every built sprite.
 */
#include "engine/model3d/font_sprite3d.h"

#include "engine/core/log.h"
#include "engine/core/sjis_text.h"
#include "engine/core/vector.h"
#include "engine/model3d/sprite3d.h"
#include "engine/render2d/zoro3d.h"

#include <algorithm>

namespace {

CFontSprite3DMgr* g_manager = nullptr;

// These are compared against the codes that GetSjisCode decodes, not against raw bytes.
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kCarriageReturn = 13;
constexpr uint16_t kTab = 9;
constexpr uint16_t kBackSpace = 8;
constexpr uint16_t kSpace = 32;

// Half a turn about the style's own X axis flips its Y and Z axes.
void FlipAboutX(CStyle& style)
{
    // Negating two axes keeps the basis right-handed; Update rebuilds the style's world matrix
    // from them.
    style.yAxis = style.yAxis * -1.0f;
    style.zAxis = style.zAxis * -1.0f;
    style.Update();
}

} // namespace

CFontSprite3D::CFontSprite3D(CBaseMgr* manager)
    : CBaseFontSheet(manager)
{
}

CFontSprite3D::~CFontSprite3D()
{
    LogPrintRed("CFontSprite3D Destruct [%s]", GetName());
    LogNewLine();
    ReleaseSprites();
}

void CFontSprite3D::OnLostDevice() { NoOperation(); }

void CFontSprite3D::OnResetDevice() { NoOperation(); }

void CFontSprite3D::ReleaseSprites()
{
    // Every slot is nulled, so calling this again, or in the destructor after a rebuild, releases
    // nothing twice.
    for (CSprite3D*& sprite : sprites_) {
        if (sprite)
            sprite->Release();
        sprite = nullptr;
    }
}

bool CFontSprite3D::MakeSprites(uint32_t maxVertices)
{
    // A sheet without its sprite would have nothing to draw its glyphs into: the create fails.
    const uint32_t count = std::min<uint32_t>(sheetCount_, kMaxSheets);
    for (uint32_t i = 0; i < count; ++i) {
        CSprite3D* sprite = Sprite3DCreate(maxVertices, 1);
        // Sprites made before the failure stay in sprites_ and are released later by
        // ReleaseSprites.
        if (!sprite)
            return false;
        sprite->SetTexture(0, sheets_[i]);
        sprites_[i] = sprite;
    }
    return true;
}

uint32_t CFontSprite3D::GetStringColumns(const char* text)
{
    if (!text)
        return 0;
    uint32_t widest = 0;
    uint32_t line = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            widest = std::max(widest, line);
            line = 0;
        } else {
            // Counting is by byte, so a double-byte Shift-JIS character counts two. For example,
            // "abc\n\tx" gives 3 and then 5, so the result is 5.
            line += *p == '\t' ? 4 : 1;
        }
    }
    return std::max(widest, line);
}

bool CFontSprite3D::Create(const char* text, uint32_t maxVertices, CFont* font, bool antialias)
{
    LogPrintBlue("CFontSprite3D::Create");
    return FinishCreate(CBaseFontSheet::Create(text, font, antialias), maxVertices);
}

bool CFontSprite3D::CreateFromFile(const char* lfdFile, const char* texturePath, uint32_t maxVertices)
{
    LogPrintBlue("CFontSprite3D::CreateFromFile");
    return FinishCreate(LoadFromFile(lfdFile, texturePath), maxVertices);
}

bool CFontSprite3D::FinishCreate(bool sheetsLoaded, uint32_t maxVertices)
{
    if (!sheetsLoaded) {
        LogPrintRed("Failed!");
        LogNewLine();
        return false;
    }
    if (!MakeSprites(maxVertices))
        return false;
    LogPrint(" : SHEET COUNT [ %u ] : ", sheetCount_);
    LogPrintGreen("Success!");
    LogNewLine();
    return true;
}

bool CFontSprite3D::Rebuild(const char* text, uint32_t maxVertices)
{
    // If the base rebuild fails, the existing sprites are kept and nothing is released.
    if (!CBaseFontSheet::Rebuild(text))
        return false;
    // The old sprites are released before new ones are made for the rebuilt sheets.
    ReleaseSprites();
    return MakeSprites(maxVertices);
}

void CFontSprite3D::Resize(uint32_t maxVertices)
{
    for (CSprite3D* sprite : sprites_)
        if (sprite)
            sprite->Resize(maxVertices);
}

void CFontSprite3D::Clear()
{
    // The loop is bounded by both the sheet count and the array size, and null slots are skipped.
    for (uint32_t i = 0; i < std::min<uint32_t>(sheetCount_, kMaxSheets); ++i)
        if (sprites_[i])
            sprites_[i]->Clear();
}

void CFontSprite3D::Flush()
{
    for (uint32_t i = 0; i < std::min<uint32_t>(sheetCount_, kMaxSheets); ++i)
        if (sprites_[i])
            sprites_[i]->Flush();
}

void CFontSprite3D::Render()
{
    for (uint32_t i = 0; i < std::min<uint32_t>(sheetCount_, kMaxSheets); ++i)
        if (sprites_[i])
            sprites_[i]->Render();
}

bool CFontSprite3D::Layout(const char* text, const CStyle* style, float height, uint32_t colour, bool fixedPitch)
{
    // A zero font size would make the scale s a division by zero.
    if (!text || fontSize_ == 0)
        return false;
    const float f = static_cast<float>(fontSize_);
    // s turns font pixels into world units. For example, font size 10 with height 20 gives s = 2.
    const float s = height / f;
    CStyle glyphStyle;
    if (style)
        glyphStyle = *style;
    // The position is zeroed so that the layout matrix only turns. The origin is added back after
    // each centre is transformed.
    const CVector3D origin = glyphStyle.position;
    glyphStyle.position = CVector3D { 0, 0, 0 };
    // The layout runs y downward: the matrix of the style turned half about its X axis takes it
    // into the style's frame; the quads themselves keep the style's own orientation.
    FlipAboutX(glyphStyle);
    const CMatrix layout = glyphStyle.world;
    FlipAboutX(glyphStyle);

    // The line starts a quarter of the font size per column to the left. For example, "AB" at font
    // size 10 starts at x = -5.
    const float lineStart = -(f * 0.25f * static_cast<float>(GetStringColumns(text)));
    float penX = lineStart;
    float penY = f * 0.5f;
    bool result = false;
    for (const char* p = text; *p;) {
        uint16_t code = 0;
        const uint32_t length = GetSjisCode(p, &code);
        // A zero length still advances one byte, so the loop cannot stall on a byte it fails to
        // decode.
        p += length == 0 ? 1 : length;
        switch (code) {
        case kLineFeed:
        case kCarriageReturn:
            penX = lineStart;
            // In layout space, the proportional layout moves down one font size per line and the
            // fixed-pitch layout moves up one.
            penY += fixedPitch ? -f : f;
            continue;
        case kTab:
            penX += 4 * f;
            continue;
        case kBackSpace:
            penX += f;
            continue;
        case kSpace:
            penX += f * 0.5f;
            continue;
        default:
            break;
        }
        const LfdGlyphRecord* glyph = FindGlyph(code);
        // A sheet index at or past kMaxSheets counts as glyphless, so the pen advances and nothing
        // is drawn.
        CSprite3D* sprite = glyph && glyph->sheet < kMaxSheets ? sprites_[glyph->sheet] : nullptr;
        if (!glyph || !sprite) {
            penX += fixedPitch ? f : f * 0.5f;
            continue;
        }
        // The cell size is in sheet pixels, and w / 2 and h / 2 are integer halves.
        const int32_t w = static_cast<int32_t>(glyph->right) - glyph->left;
        const int32_t h = static_cast<int32_t>(glyph->bottom) - glyph->top;
        CVector3D centre;
        // For fixed pitch, the bearing and half the cell height are added. For 'A' (bearing 1, w
        // 4, h 12) at pen (-5, 5), the centre is (-2, 11) before the flip makes y = -11.
        if (fixedPitch)
            centre = CVector3D { (penX + static_cast<float>(glyph->bearingLeft) + static_cast<float>(w / 2)) * s,
                (penY + static_cast<float>(h / 2)) * s, 0 };
        else
            centre = CVector3D { (penX + static_cast<float>(w / 2)) * s, penY * s, 0 };
        centre.TransformCoord(layout);
        centre += origin;
        const Rect2D source { static_cast<float>(glyph->left), static_cast<float>(glyph->top), static_cast<float>(w),
            static_cast<float>(h) };
        // Both layouts scale the quad like its width: one font size is the requested height.
        result = sprite->DrawSquare(&glyphStyle, centre.x, centre.y, centre.z, static_cast<float>(w) * s,
            fixedPitch ? height : static_cast<float>(h) * s, &source, colour, 1);
        // For fixed pitch, single bytes advance fontSize_ / 2 in integer division, and codes above
        // 0xFF advance a full size. For proportional text the advance is the cell width plus one,
        // so 'A' advances 5.
        if (fixedPitch)
            penX += code > 0xFF ? f : static_cast<float>(fontSize_ / 2);
        else
            penX += static_cast<float>(w + 1);
    }
    // The result is only the last DrawSquare's result; it is false if no glyph was drawn.
    return result;
}

bool CFontSprite3D::DrawStringEx(const char* text, const CStyle* style, float height, uint32_t colour)
{
    return Layout(text, style, height, colour, true);
}

bool CFontSprite3D::DrawString(const char* text, const CStyle* style, float height, uint32_t colour)
{
    return Layout(text, style, height, colour, false);
}

CFontSprite3D* CFontSprite3DMgr::Create(const char* text, uint32_t maxVertices, CFont* font, bool antialias)
{
    return CreateLogged<CFontSprite3D>(this, "CFontSprite3D::Create",
        [&](CFontSprite3D& object) { return object.Create(text, maxVertices, font, antialias); });
}

CFontSprite3D* CFontSprite3DMgr::CreateFromFile(const char* lfdFile, const char* texturePath, uint32_t maxVertices)
{
    return CreateLogged<CFontSprite3D>(this, "CFontSprite3D::CreateFromFile",
        [&](CFontSprite3D& object) { return object.CreateFromFile(lfdFile, texturePath, maxVertices); });
}

// The manager is made on the current Zoro3D device and kept in g_manager until
// FontSprite3DFinalize.
bool FontSprite3DInitialize() { return ManagerInitialize(g_manager, Zoro3D_GetDevice()); }

void FontSprite3DFinalize() { ManagerFinalize(g_manager); }

CFontSprite3DMgr* FontSprite3DGetManager() { return g_manager; }
