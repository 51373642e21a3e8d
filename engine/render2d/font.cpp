/*
 * Draws text into a locked texture, or into the back buffer when no target is set, using a
 * platform glyph rasteriser. Create allocates the glyph buffer and opens the face. Begin marks the
 * font open and chooses antialiasing from the target's format, and every draw call locks the
 * target, places glyphs and unlocks it. Widths and bitmaps are cached per code, so each is asked
 * of the face once. Clipping and pixel writing are handed to glyph_pixels.
 */
#include "engine/render2d/font.h"

#include "engine/core/log.h"
#include "engine/core/sjis_text.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_formats.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace {

constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kCarriageReturn = 13;
constexpr uint16_t kTab = 9;
constexpr uint16_t kBackSpace = 8;
constexpr uint16_t kSpace = 32;
// Layout treats this two-byte code as a space one full height wide.
constexpr uint16_t kFullWidthSpace = 0x8140;

// GetTextSize formats into this many bytes; vsnprintf cuts longer text.
constexpr size_t kFormatBuffer = 1024;

// These are exactly the formats PutGlyph has antialiased writers for. On 565 or 555 targets Begin
// turns antialiasing off, so the AA calls draw plain glyphs.
bool HasAntialiasWriter(uint32_t format)
{
    return format == zfmt::A8R8G8B8 || format == zfmt::X8R8G8B8 || format == zfmt::A4R4G4B4 || format == zfmt::X4R4G4B4;
}

// Widths come from 64-bit pen sums and saturate here, for example 3000000000 becomes 2147483647.
int32_t ClampToInt(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

CFont::CFont(CBaseMgr* manager)
    : CDeviceObject(manager)
{
}

CFont::~CFont()
{
    LogPrintRed("CFont Destruct");
    LogNewLine();
    // SetTarget(nullptr) drops the reference on the target texture.
    End();
    font_.reset();
    glyphBuffer_.reset();
    SetTarget(nullptr);
}

void CFont::OnLostDevice() { NoOperation(); }

void CFont::OnResetDevice() { NoOperation(); }

bool CFont::Create(const char* face, uint32_t size, bool italic, bool bold)
{
    LogPrint(" : フォントバッファ用メモリ確保 : ");
    // The old buffer goes first, so any failure below leaves no buffer, and GetGlyphBitmap then
    // answers 0.
    glyphBuffer_.reset();
    glyphBufferSize_ = 0;
    // The glyph buffer holds size x size x 4 bytes; a size the face could never fill in a cell
    // would make that product overflow, so it is refused before anything is allocated.
    if (size == 0 || size > kMaxSize) {
        LogPrintRed("フォントサイズが範囲外です [ %u ]", size);
        LogNewLine();
        return false;
    }
    // A size of 32 gives 4096 bytes.
    const uint64_t bytes = uint64_t { size } * size * 4;
    glyphBuffer_.reset(new (std::nothrow) uint8_t[bytes]);
    if (!glyphBuffer_) {
        LogPrintRed("フォントバッファ用メモリの確保に失敗");
        LogNewLine();
        return false;
    }
    glyphBufferSize_ = static_cast<uint32_t>(bytes);
    LogPrint(" } ");
    std::string error;
    font_ = plat::glyph::Font::open({ face ? face : "", size, italic, bold }, &error);
    // A failed open leaves font_ null, and size_ and the caches keep their old values; every glyph
    // and width call then answers 0 or false.
    if (!font_) {
        LogPrintRed("フォントを作成できません [ %s ]", error.c_str());
        LogNewLine();
        return false;
    }
    size_ = size;
    metrics_ = font_->metrics();
    // The caches belong to the previous face and are emptied.
    widths_.clear();
    bitmaps_.clear();
    LogPrint("FONT FACE [ %s ] : FONT SIZE [ %u ] : ", face ? face : "", size);
    return true;
}

uint32_t CFont::GetSize() { return size_; }

void CFont::SetTarget(CTexture* texture)
{
    // AddRef comes before Release, so setting the same texture again cannot destroy it.
    if (texture)
        texture->AddRef();
    if (target_)
        target_->Release();
    target_ = texture;
}

void CFont::Begin(bool updateTarget)
{
    open_ = true;
    updateTarget_ = updateTarget;
    // The choice is fixed at Begin: a back-buffer target (null) is never antialiased, and a target
    // set after Begin keeps the old choice.
    antialiasTarget_ = target_ && HasAntialiasWriter(target_->GetFormat());
}

void CFont::End() { open_ = false; }

bool CFont::LockTarget(int32_t* pitch, void** bits, uint32_t* width, uint32_t* height, uint32_t* format)
{
    Locked lock;
    bool ok = false;
    if (target_) {
        // A texture that is locked already answers true without its pixels: not usable here.
        ok = !target_->IsLocked()
            && target_->Lock(nullptr, &lock.pitch, &lock.bits, &lock.width, &lock.height, &lock.format);
    } else {
        ok = Zoro3D_LockBackBuffer(&lock.bits, &lock.pitch, &lock.format, &lock.width, &lock.height);
    }
    // A lock that succeeds without a pointer is undone and counts as a failure.
    if (ok && !lock.bits) {
        UnlockTarget();
        ok = false;
    }
    if (!ok)
        return false;
    // Each output pointer may be null.
    if (pitch)
        *pitch = lock.pitch;
    if (bits)
        *bits = lock.bits;
    if (width)
        *width = lock.width;
    if (height)
        *height = lock.height;
    if (format)
        *format = lock.format;
    return true;
}

void CFont::UnlockTarget()
{
    if (target_) {
        target_->Unlock();
        // The texture is refreshed from its locked copy only when Begin asked for it.
        if (updateTarget_)
            target_->UpdateTexture();
    } else {
        Zoro3D_UnlockBackBuffer();
    }
}

uint32_t CFont::GetGlyphBitmap(uint16_t code, GLYPHMETRICS* metrics, const uint8_t** buffer, bool antialias)
{
    if (!font_ || !glyphBuffer_)
        return 0;
    // Screens redraw the same texts every frame; each glyph is rasterised once per form.
    const uint32_t key = uint32_t { code } | (antialias ? 0x10000u : 0u);
    auto known = bitmaps_.find(key);
    if (known == bitmaps_.end())
        known = bitmaps_
                    .emplace(key, font_->render(code, antialias ? plat::glyph::Mode::Gray65 : plat::glyph::Mode::Mono))
                    .first;
    // Failed renders are cached as empty too, so they are not retried.
    const std::optional<plat::glyph::GlyphBitmap>& bitmap = known->second;
    if (!bitmap || bitmap->bits.size() > glyphBufferSize_)
        return 0;
    // The bits are copied into glyphBuffer_, so the pointer handed out stays valid only until the
    // next call. A bitmap larger than the buffer is refused with 0.
    std::memcpy(glyphBuffer_.get(), bitmap->bits.data(), bitmap->bits.size());
    if (metrics)
        *metrics = bitmap->metrics;
    if (buffer)
        *buffer = glyphBuffer_.get();
    return static_cast<uint32_t>(bitmap->bits.size());
}

bool CFont::MeasureChar(uint16_t code, ABC* out)
{
    ABC abc;
    bool ok = false;
    // When the font is closed or has no face, out gets a zero ABC and the answer is false.
    if (open_ && font_) {
        // Every layout measures each character again; the face is asked once per code.
        if (const auto known = widths_.find(code); known != widths_.end()) {
            ok = known->second.has_value();
            abc = known->second.value_or(ABC {});
        } else {
            // The face's B is the black box's width already.
            const auto widths = font_->abc_widths(code);
            // A failed lookup is cached as well.
            widths_.emplace(code, widths);
            ok = widths.has_value();
            abc = widths.value_or(ABC {});
        }
    }
    if (out)
        *out = abc;
    return ok;
}

// Each of these writers, and ClipGlyph, forwards unchanged to glyph_pixels.
void CFont::WriteGlyph555(const glyph_pixels::Target& dst, const glyph_pixels::Source& src, uint32_t colour)
{
    glyph_pixels::WriteGlyph555(dst, src, colour);
}

void CFont::WriteGlyph565(const glyph_pixels::Target& dst, const glyph_pixels::Source& src, uint32_t colour)
{
    glyph_pixels::WriteGlyph565(dst, src, colour);
}

void CFont::WriteGlyph4444(const glyph_pixels::Target& dst, const glyph_pixels::Source& src, uint32_t colour)
{
    glyph_pixels::WriteGlyph4444(dst, src, colour);
}

void CFont::WriteGlyph8888(const glyph_pixels::Target& dst, const glyph_pixels::Source& src, uint32_t colour)
{
    glyph_pixels::WriteGlyph8888(dst, src, colour);
}

void CFont::WriteGlyphAA4444(const glyph_pixels::Target& dst, const glyph_pixels::Source& src, uint32_t colour)
{
    glyph_pixels::WriteGlyphAA4444(dst, src, colour);
}

void CFont::WriteGlyphAA8888(const glyph_pixels::Target& dst, const glyph_pixels::Source& src, uint32_t colour)
{
    glyph_pixels::WriteGlyphAA8888(dst, src, colour);
}

bool CFont::ClipGlyph(glyph_pixels::Target& dst, glyph_pixels::Source& src, uint32_t width, uint32_t height)
{
    return glyph_pixels::ClipGlyph(dst, src, width, height);
}

void CFont::PutGlyph(const Locked& lock, int64_t x, int64_t y, uint32_t colour, uint16_t code, bool antialias)
{
    GLYPHMETRICS glyph;
    const uint8_t* bits = nullptr;
    const uint32_t size = GetGlyphBitmap(code, &glyph, &bits, antialias);
    // An empty glyph (black_box_y 0) stops here, before it could divide the byte count by zero
    // below.
    if (size == 0 || glyph.black_box_y == 0)
        return;
    const int64_t left = x;
    // Ascent 14, origin 12 and y 100 put the top at 102.
    const int64_t top = y + metrics_.ascent - glyph.origin_y;
    const int64_t right = left + glyph.black_box_x;
    const int64_t bottom = top + glyph.black_box_y;
    // Wholly outside: done here, so that what reaches the clip fits its 32-bit fields.
    if (right <= 0 || bottom <= 0 || left >= int64_t { lock.width } || top >= int64_t { lock.height })
        return;
    glyph_pixels::Target dst { static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
        static_cast<int32_t>(bottom), lock.pitch, static_cast<uint8_t*>(lock.bits) };
    glyph_pixels::Source src { 0, 0, static_cast<int32_t>(glyph.black_box_x), static_cast<int32_t>(glyph.black_box_y),
        static_cast<int32_t>((size / glyph.black_box_y) & ~3u), bits };
    if (!ClipGlyph(dst, src, lock.width, lock.height))
        return;
    // Antialiasing on a format with no antialiased writer draws nothing.
    if (antialias) {
        if (lock.format == zfmt::A8R8G8B8 || lock.format == zfmt::X8R8G8B8)
            WriteGlyphAA8888(dst, src, colour);
        else if (lock.format == zfmt::A4R4G4B4 || lock.format == zfmt::X4R4G4B4)
            WriteGlyphAA4444(dst, src, colour);
        return;
    }
    // Formats not listed here draw nothing.
    switch (lock.format) {
    case zfmt::A8R8G8B8:
    case zfmt::X8R8G8B8:
        WriteGlyph8888(dst, src, colour);
        break;
    case zfmt::R5G6B5:
        WriteGlyph565(dst, src, colour);
        break;
    case zfmt::X1R5G5B5:
    case zfmt::A1R5G5B5:
        WriteGlyph555(dst, src, colour);
        break;
    case zfmt::A4R4G4B4:
    case zfmt::X4R4G4B4:
        WriteGlyph4444(dst, src, colour);
        break;
    default:
        break;
    }
}

bool CFont::DrawOne(int32_t x, int32_t y, uint32_t colour, uint16_t code, bool antialias)
{
    Locked lock;
    // The target is locked once per character. The answer is true even when the glyph was skipped
    // or clipped away.
    if (!open_ || !LockTarget(&lock.pitch, &lock.bits, &lock.width, &lock.height, &lock.format))
        return false;
    PutGlyph(lock, x, y, colour, code, antialias);
    UnlockTarget();
    return true;
}

bool CFont::DrawChar(int32_t x, int32_t y, uint32_t colour, uint16_t code)
{
    return DrawOne(x, y, colour, code, false);
}

bool CFont::DrawCharAA(int32_t x, int32_t y, uint32_t colour, uint16_t code)
{
    return DrawOne(x, y, colour, code, antialiasTarget_);
}

int32_t CFont::LayOut(int32_t x, int32_t y, uint32_t colour, const char* text, bool proportional, bool antialias)
{
    Locked lock;
    if (!open_ || !text || !LockTarget(&lock.pitch, &lock.bits, &lock.width, &lock.height, &lock.format))
        return 0;
    const int64_t h = metrics_.height;
    int64_t penX = x;
    int64_t penY = y;
    for (const char* p = text; *p;) {
        uint16_t code = 0;
        p += GetSjisCode(p, &code);
        ABC abc;
        // In fixed mode a is added before the glyph and taken off after it, so the net advance is
        // h or h/2. With h 16 and 'A' with a 1, the pen moves 1 + 8 - 1 = 8.
        if (!proportional) {
            MeasureChar(code, &abc);
            penX += abc.a;
        }
        switch (code) {
        case kLineFeed:
        case kCarriageReturn:
            // A line break returns to x and moves down one height. The answer is measured from the
            // last line only, not from the widest one.
            penX = x;
            penY += h;
            break;
        case kTab:
            penX += 4 * h;
            break;
        case kSpace:
            penX += h / 2;
            break;
        case kFullWidthSpace:
            penX += h;
            break;
        default:
            // Only proportional layout steps back on a backspace; fixed layout draws it as a
            // glyph.
            if (proportional && code == kBackSpace) {
                penX -= h;
                break;
            }
            PutGlyph(lock, penX, penY, colour, code, antialias);
            if (proportional) {
                MeasureChar(code, &abc);
                // Proportional layout advances by the black box width B alone, without A or C.
                penX += abc.b;
            } else {
                penX += (code > 0xFF ? h : h / 2) - abc.a;
            }
            break;
        }
    }
    UnlockTarget();
    // The distance of the final pen from x, saturated to 32 bits.
    return ClampToInt(penX - x);
}

int32_t CFont::DrawText(int32_t x, int32_t y, uint32_t colour, const char* text)
{
    return LayOut(x, y, colour, text, false, false);
}

int32_t CFont::DrawTextAA(int32_t x, int32_t y, uint32_t colour, const char* text)
{
    return LayOut(x, y, colour, text, false, antialiasTarget_);
}

int32_t CFont::DrawTextBS(int32_t x, int32_t y, uint32_t colour, const char* text)
{
    return LayOut(x, y, colour, text, true, false);
}

int32_t CFont::DrawTextBSAA(int32_t x, int32_t y, uint32_t colour, const char* text)
{
    return LayOut(x, y, colour, text, true, antialiasTarget_);
}

int32_t CFont::GetTextSize(const char* format, ...)
{
    if (!open_ || !format)
        return 0;
    char text[kFormatBuffer];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const int64_t h = metrics_.height;
    int64_t sum = 0;
    for (const char* p = text; *p;) {
        uint16_t code = 0;
        p += GetSjisCode(p, &code);
        ABC abc;
        MeasureChar(code, &abc);
        // Every code adds its a first, line breaks included, before the reset.
        sum += abc.a;
        switch (code) {
        case kLineFeed:
        case kCarriageReturn:
            sum = 0;
            break;
        case kTab:
            sum += 4 * h;
            break;
        case kBackSpace:
            sum -= h;
            break;
        case kSpace:
            sum += h / 2;
            break;
        case kFullWidthSpace:
            sum += h;
            break;
        default:
            // Other characters add a + b + c, so the measure can differ from proportional drawing.
            // With h 16 and 'A' = (1, 10, 1), "A " gives 12 + 8 = 20 when the space's a is 0.
            sum += int64_t { abc.b } + abc.c;
            break;
        }
    }
    return ClampToInt(sum);
}
