#pragma once
#include "engine/render2d/base_mgr.h"
#include "engine/render2d/device_object.h"
#include "engine/render2d/glyph_writers.h"
#include "platform/glyph/glyph.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

class CTexture;

#if defined(__GNUC__)
#define TESSALY_FONT_PRINTF(format_index, first_arg) __attribute__((format(printf, format_index, first_arg)))
#else
#define TESSALY_FONT_PRINTF(format_index, first_arg)
#endif

using ABC = plat::glyph::AbcWidths;
using GLYPHMETRICS = plat::glyph::GlyphMetrics;

// A system font rasterised in software straight into locked pixels: a texture's, or the back
// buffer's when the font has no target. Text is Shift-JIS. Every draw and measure needs the font
// open (Begin ... End); on a closed font they do nothing and answer 0.
//
// 1-bit glyphs go to the 32-bit and 16-bit formats, 65-level glyphs to the formats with alpha
// (A8R8G8B8, X8R8G8B8, A4R4G4B4, X4R4G4B4); a format without a writer draws nothing.
class CFont : public CDeviceObject {
public:
    // The size is the cell height in pixels; larger ones would make glyph buffers of gigabytes.
    static constexpr uint32_t kMaxSize = 1024;

    explicit CFont(CBaseMgr* manager);

    // Nothing lives in the device's pools.
    void OnLostDevice() override;
    void OnResetDevice() override;

    // Opens the face (the nearest Japanese face when the named one is missing) and makes the glyph
    // buffer; false for a size of 0 or above kMaxSize, or when no face can be opened.
    virtual bool Create(const char* face, uint32_t size, bool italic, bool bold);
    // The bitmap of a code in the glyph buffer: 1-bit rows, most significant bit first, or 65
    // levels per byte; rows are a multiple of 4 bytes. 0 (nothing written) for a code that is no
    // character or a bitmap the buffer cannot hold.
    virtual uint32_t GetGlyphBitmap(uint16_t code, GLYPHMETRICS* metrics, const uint8_t** buffer, bool antialias);
    // A texture's level 0, or the back buffer. Each out pointer may be null.
    virtual bool LockTarget(int32_t* pitch, void** bits, uint32_t* width, uint32_t* height, uint32_t* format);
    // Uploads a texture target when Begin asked for it.
    virtual void UnlockTarget();
    virtual void WriteGlyph555(const glyph_pixels::Target& dst, const glyph_pixels::Source& src, uint32_t colour);
    virtual void WriteGlyph565(const glyph_pixels::Target& dst, const glyph_pixels::Source& src, uint32_t colour);
    virtual void WriteGlyph4444(const glyph_pixels::Target& dst, const glyph_pixels::Source& src, uint32_t colour);
    virtual void WriteGlyph8888(const glyph_pixels::Target& dst, const glyph_pixels::Source& src, uint32_t colour);
    virtual void WriteGlyphAA4444(const glyph_pixels::Target& dst, const glyph_pixels::Source& src, uint32_t colour);
    virtual void WriteGlyphAA8888(const glyph_pixels::Target& dst, const glyph_pixels::Source& src, uint32_t colour);
    virtual bool ClipGlyph(glyph_pixels::Target& dst, glyph_pixels::Source& src, uint32_t width, uint32_t height);
    // Keeps the texture with a reference (null: the back buffer) and lets go of the old one.
    virtual void SetTarget(CTexture* texture);
    // The glyph's black box with its top at y + ascent - origin; false when the target cannot be
    // locked or the font is closed.
    virtual bool DrawChar(int32_t x, int32_t y, uint32_t colour, uint16_t code);
    virtual bool DrawCharAA(int32_t x, int32_t y, uint32_t colour, uint16_t code);
    // Fixed pitch: a whole cell height per double-byte character, half of it per single byte.
    // Returns the pen's final x minus x (the width of the last line); 0 when nothing could be locked.
    virtual int32_t DrawText(int32_t x, int32_t y, uint32_t colour, const char* text);
    virtual int32_t DrawTextAA(int32_t x, int32_t y, uint32_t colour, const char* text);
    // Proportional: each glyph its black-box width; a backspace moves one cell height back.
    virtual int32_t DrawTextBS(int32_t x, int32_t y, uint32_t colour, const char* text);
    virtual int32_t DrawTextBSAA(int32_t x, int32_t y, uint32_t colour, const char* text);
    // ABC widths with B at least the black-box width; false (all zero) on a closed font or for a
    // code that is no character.
    virtual bool MeasureChar(uint16_t code, ABC* out);
    virtual void Begin(bool updateTarget);
    virtual void End();
    // The width of the formatted text's last line: each glyph its whole advance (A + B + C), the
    // control codes as the layouts move the pen.
    virtual int32_t GetTextSize(const char* format, ...) TESSALY_FONT_PRINTF(2, 3);
    virtual uint32_t GetSize();

    bool IsOpen() const { return open_; }
    CTexture* GetTarget() const { return target_; }
    const plat::glyph::TextMetrics& GetTextMetrics() const { return metrics_; }

protected:
    ~CFont() override;

private:
    struct Locked {
        int32_t pitch = 0;
        void* bits = nullptr;
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t format = 0;
    };
    // One glyph at (x, y) on the locked pixels, clipped to them.
    void PutGlyph(const Locked& lock, int64_t x, int64_t y, uint32_t colour, uint16_t code, bool antialias);
    int32_t LayOut(int32_t x, int32_t y, uint32_t colour, const char* text, bool proportional, bool antialias);
    bool DrawOne(int32_t x, int32_t y, uint32_t colour, uint16_t code, bool antialias);

    std::unique_ptr<plat::glyph::Font> font_;
    plat::glyph::TextMetrics metrics_;
    uint32_t size_ = 0;
    CTexture* target_ = nullptr;
    std::unique_ptr<uint8_t[]> glyphBuffer_;
    uint32_t glyphBufferSize_ = 0;
    std::unordered_map<uint16_t, std::optional<ABC>> widths_;
    std::unordered_map<uint32_t, std::optional<plat::glyph::GlyphBitmap>> bitmaps_;
    bool open_ = false;
    bool antialiasTarget_ = false;
    bool updateTarget_ = false;
};

// Creates fonts and keeps the stack of current fonts that the public text API draws with.
class CFontMgr : public CBaseMgr {
public:
    static constexpr int32_t kCapacity = 16;

    using CBaseMgr::CBaseMgr;

    virtual CFont* Create(const char* face, uint32_t size, bool italic, bool bold);
    // The font goes on top with a reference and is opened; null or a full stack is ignored.
    virtual void Push(CFont* font, bool updateTarget);
    // Closes and lets go of the top font; nothing on an empty stack.
    virtual void Pop();
    // The top font's operation; 0 with an empty stack.
    virtual bool DrawChar(int32_t x, int32_t y, uint32_t colour, uint16_t code);
    virtual bool DrawCharAA(int32_t x, int32_t y, uint32_t colour, uint16_t code);
    virtual int32_t DrawText(int32_t x, int32_t y, uint32_t colour, const char* text);
    virtual int32_t DrawTextAA(int32_t x, int32_t y, uint32_t colour, const char* text);
    virtual int32_t DrawTextBS(int32_t x, int32_t y, uint32_t colour, const char* text);
    virtual int32_t DrawTextBSAA(int32_t x, int32_t y, uint32_t colour, const char* text);

    int32_t GetTop() const { return top_; }
    CFont* GetCurrent() const { return top_ >= 0 ? stack_[static_cast<size_t>(top_)] : nullptr; }

protected:
    // The fonts still on the stack are closed and let go before the list releases every font.
    ~CFontMgr() override;

private:
    int32_t top_ = -1;
    std::array<CFont*, kCapacity> stack_ {};
};

// The module.
bool FontInitialize();
void FontFinalize();
CFontMgr* FontGetManager();

// The public font API; every function ignores a null font.
CFont* FontCreate(const char* face, uint32_t size, bool italic, bool bold);
void FontPush(CFont* font, bool updateTarget);
void FontPop();
// Formats once into 1024 bytes and draws the result unchanged with the current font; its width,
// or 0 without a current font.
int32_t FontDrawText(int32_t x, int32_t y, uint32_t colour, const char* format, ...) TESSALY_FONT_PRINTF(4, 5);
