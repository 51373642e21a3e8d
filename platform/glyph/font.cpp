/*
 * Turns a font request into a FreeType size on a shared face and renders Shift-JIS characters into
 * GlyphBitmap buffers. open() finds the face file, loads it once per path and index into a cache,
 * and gives each Font its own FT_Size. It then picks a pixel size so that ascender plus descender
 * fill the requested height. Fonts of every size and style share one FT_Face, so Impl::load
 * re-activates the font's size and resets the transform before each glyph load. render() converts
 * FreeType's bitmap to the requested Mode with a 4-byte-aligned pitch; glyph_metrics and
 * abc_widths are derived from a Gray8 render.
 */
#include "platform/glyph/glyph.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

namespace plat::glyph {

namespace {

    // FreeType objects are not thread-safe; every call into them holds this lock. Recursive,
    // because a font given up half-made in open() is destroyed while open() holds it.
    std::recursive_mutex& ft_lock()
    {
        static std::recursive_mutex lock;
        return lock;
    }

    struct Library {
        FT_Library handle = nullptr;
        Library() { FT_Init_FreeType(&handle); }
        ~Library()
        {
            if (handle)
                FT_Done_FreeType(handle);
        }
    };

    std::shared_ptr<Library> library()
    {
        static std::shared_ptr<Library> instance = std::make_shared<Library>();
        return instance;
    }

    // The destructor body runs FT_Done_Face before the lib member is released, so the face is
    // freed while its library is still alive.
    struct LoadedFace {
        std::shared_ptr<Library> lib; // outlives the face
        FT_Face face = nullptr;
        ~LoadedFace()
        {
            if (face)
                FT_Done_Face(face);
        }
    };

    // Faces stay loaded for the whole run: fonts of other sizes and styles reuse them.
    std::shared_ptr<LoadedFace> load_face(const FaceFile& file, std::string* error)
    {
        // Keyed by path and face index. The map has no lock of its own; its only caller, open(),
        // holds ft_lock(). Failed loads are not stored, so a bad file is tried again on the next
        // open.
        static std::map<std::pair<std::string, int>, std::shared_ptr<LoadedFace>> cache;
        auto key = std::make_pair(file.path, file.index);
        if (auto it = cache.find(key); it != cache.end())
            return it->second;
        auto loaded = std::make_shared<LoadedFace>();
        loaded->lib = library();
        if (!loaded->lib->handle) {
            if (error)
                *error = "FreeType could not be initialised";
            return nullptr;
        }
        if (FT_New_Face(loaded->lib->handle, file.path.c_str(), file.index, &loaded->face) != 0) {
            loaded->face = nullptr;
            if (error)
                *error = "cannot load the font file " + file.path;
            return nullptr;
        }
        if (FT_Select_Charmap(loaded->face, FT_ENCODING_UNICODE) != 0) {
            if (error)
                *error = "the font file " + file.path + " has no Unicode character map";
            return nullptr;
        }
        cache.emplace(key, loaded);
        return loaded;
    }

    // Rounds to nearest, with halves up for positive values: round_div(5, 2) = 12 / 4 = 3, and
    // round_div(7, 3) = 17 / 6 = 2.
    int32_t round_div(int64_t num, int64_t den) { return static_cast<int32_t>((2 * num + den) / (2 * den)); }

    uint32_t align4(uint32_t n) { return (n + 3u) & ~3u; }

    // A slant like the one GDI gives a face without an italic style.
    constexpr FT_Fixed kItalicShear = 0x0366A;

    bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

} // namespace

struct Font::Impl {
    std::shared_ptr<LoadedFace> face;
    FT_Size size = nullptr;
    bool italic = false;
    bool bold = false;

    ~Impl()
    {
        if (size) {
            std::lock_guard guard(ft_lock());
            FT_Done_Size(size);
        }
    }

    // Loads the glyph of a character into the face's slot with this font's size and style.
    // Caller holds ft_lock().
    FT_GlyphSlot load(char32_t c, Mode mode) const
    {
        FT_Face f = face->face;
        // Size and transform live on the shared face, and another font may have changed them since
        // this font's last load, so both are set before every load.
        FT_Activate_Size(size);
        // A 16.16 fixed-point matrix: identity, plus an x shear from y when italic. It is set for
        // upright fonts too, to clear a shear left by an italic font.
        FT_Matrix matrix { 0x10000, italic ? kItalicShear : 0, 0, 0x10000 };
        FT_Set_Transform(f, &matrix, nullptr);
        FT_Int32 flags = mode == Mode::Mono ? FT_LOAD_TARGET_MONO : (FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP);
        // If the character cannot be loaded, glyph 0, the face's missing-glyph shape, is tried
        // before giving up.
        if (FT_Load_Char(f, c, flags) != 0 && FT_Load_Glyph(f, 0, flags) != 0)
            return nullptr;
        FT_GlyphSlot slot = f->glyph;
        // Units are 26.6 fixed point, so 64 is one pixel; this is the same pixel open() adds to
        // the width metrics of a bold font.
        if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // One pixel wider, as a simulated bold is.
            FT_Outline_EmboldenXY(&slot->outline, 64, 0);
            slot->advance.x += 64;
        }
        return slot;
    }
};

uint8_t GlyphBitmap::at(uint32_t x, uint32_t y) const
{
    if (x >= metrics.black_box_x || y >= metrics.black_box_y)
        return 0;
    size_t row = static_cast<size_t>(y) * pitch;
    // Mono packs eight pixels per byte, most significant bit first: x = 10 reads byte 1, bit 7 - 2
    // = 5.
    if (mode == Mode::Mono)
        return (bits[row + x / 8] >> (7 - x % 8)) & 1u;
    return bits[row + x];
}

std::unique_ptr<Font> Font::open(const FontRequest& request, std::string* error)
{
    if (request.size == 0 || request.size > 1024) {
        if (error)
            *error = "font size out of range: " + std::to_string(request.size);
        return nullptr;
    }
    auto file = find_japanese_face(request.face, error);
    if (!file)
        return nullptr;
    std::lock_guard guard(ft_lock());
    auto loaded = load_face(*file, error);
    if (!loaded)
        return nullptr;
    auto font = std::make_unique<Font>(Key {});
    font->impl_ = std::make_unique<Impl>();
    Impl& impl = *font->impl_;
    impl.face = loaded;
    impl.italic = request.italic;
    impl.bold = request.bold;
    FT_Face f = loaded->face;
    if (FT_New_Size(f, &impl.size) != 0) {
        impl.size = nullptr;
        if (error)
            *error = "cannot make a size for the font file " + file->path;
        return nullptr;
    }
    // FT_Set_Pixel_Sizes scales whichever size is active, so this font's new size must be made
    // active first.
    FT_Activate_Size(impl.size);

    // The requested height is the cell, ascender plus descender; the face is scaled so that
    // its cell fills it. For the gothic faces the game was made with the cell equals the em.
    int64_t upem = f->units_per_EM > 0 ? f->units_per_EM : 2048;
    int64_t asc = f->ascender;
    int64_t desc = -static_cast<int64_t>(f->descender);
    if (asc <= 0 || asc + desc <= 0) {
        asc = upem * 7 / 8;
        desc = upem - asc;
    }
    int64_t size = request.size;
    // ppem = round(size * upem / (asc + desc)), at least 1. With upem 2048, asc 1802, desc 494 and
    // size 20, 40960 / 2296 rounds to 18 pixels per em.
    uint32_t ppem = static_cast<uint32_t>(std::max<int32_t>(1, round_div(size * upem, asc + desc)));
    if (FT_Set_Pixel_Sizes(f, 0, ppem) != 0) {
        if (error)
            *error = "the font file " + file->path + " cannot be scaled to " + std::to_string(ppem) + " pixels";
        return nullptr;
    }
    TextMetrics& m = font->metrics_;
    m.height = static_cast<int32_t>(size);
    // The same example gives an ascent of round(1802 * 18 / 2048) = 16 and a descent of 20 - 16 =
    // 4; taking descent from height keeps the sum equal to the requested size.
    m.ascent = std::clamp<int32_t>(round_div(asc * ppem, upem), 0, m.height);
    m.descent = m.height - m.ascent;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    // When the face gives no width, the average falls back to half the em, rounded up (ppem 21
    // gives 11), and the maximum to the full em.
    m.ave_char_width = os2 && os2->xAvgCharWidth > 0 ? round_div(int64_t { os2->xAvgCharWidth } * ppem, upem)
                                                     : static_cast<int32_t>((ppem + 1) / 2);
    m.max_char_width = f->max_advance_width > 0 ? round_div(int64_t { f->max_advance_width } * ppem, upem)
                                                : static_cast<int32_t>(ppem);
    if (request.bold) {
        m.ave_char_width += 1;
        m.max_char_width += 1;
    }
    font->face_ = *file;
    font->size_ = request.size;
    return font;
}

Font::Font(Key) { }
Font::~Font() = default;

bool Font::has_glyph(uint16_t code) const
{
    auto c = code_to_unicode(code);
    if (!c || is_control(*c))
        return false;
    std::lock_guard guard(ft_lock());
    return FT_Get_Char_Index(impl_->face->face, *c) != 0;
}

std::optional<GlyphBitmap> Font::render(uint16_t code, Mode mode) const
{
    auto c = code_to_unicode(code);
    if (!c)
        return std::nullopt;
    std::lock_guard guard(ft_lock());
    FT_GlyphSlot slot = impl_->load(*c, mode);
    if (!slot || FT_Render_Glyph(slot, mode == Mode::Mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return std::nullopt;
    const FT_Bitmap& src = slot->bitmap;
    GlyphBitmap out;
    out.mode = mode;
    out.metrics.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    // An empty bitmap, as a space gives, becomes a 1 x 1 box holding one zero pixel at origin 0;
    // the advance is kept.
    bool blank = src.width == 0 || src.rows == 0;
    out.metrics.black_box_x = blank ? 1 : src.width;
    out.metrics.black_box_y = blank ? 1 : src.rows;
    out.metrics.origin_x = blank ? 0 : slot->bitmap_left;
    out.metrics.origin_y = blank ? 0 : slot->bitmap_top;
    uint32_t w = out.metrics.black_box_x;
    uint32_t h = out.metrics.black_box_y;
    // Mono needs ceil(w / 8) bytes before alignment: w = 20 gives 3, padded to 4. The gray modes
    // use w bytes, so 13 is padded to 16.
    out.pitch = align4(mode == Mode::Mono ? (w + 7) / 8 : w);
    out.bits.assign(static_cast<size_t>(out.pitch) * h, 0);
    if (blank)
        return out;
    uint32_t src_pitch = static_cast<uint32_t>(std::abs(src.pitch));
    for (uint32_t y = 0; y < h; ++y) {
        // A negative pitch means FreeType stored the rows bottom-up.
        uint32_t src_row = src.pitch < 0 ? h - 1 - y : y;
        const unsigned char* row = src.buffer + static_cast<size_t>(src_row) * src_pitch;
        uint8_t* dst = out.bits.data() + static_cast<size_t>(y) * out.pitch;
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t value = 0;
            // FreeType's output is first brought to 0-255 coverage. Mono bits become 0 or 255,
            // gray levels are scaled by num_grays - 1, and any other pixel mode stays 0.
            if (src.pixel_mode == FT_PIXEL_MODE_MONO)
                value = ((row[x / 8] >> (7 - x % 8)) & 1u) ? 255 : 0;
            else if (src.pixel_mode == FT_PIXEL_MODE_GRAY && src.num_grays > 1)
                value = row[x] * 255u / (src.num_grays - 1u);
            switch (mode) {
            case Mode::Gray8:
                dst[x] = static_cast<uint8_t>(value);
                break;
            case Mode::Gray65:
                // Maps 0-255 onto 0-64, rounding to nearest: 255 gives 64 and 128 gives 32.
                dst[x] = static_cast<uint8_t>((value * 64 + 127) / 255);
                break;
            case Mode::Mono:
                if (value >= 128)
                    dst[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
                break;
            }
        }
    }
    return out;
}

std::optional<GlyphMetrics> Font::glyph_metrics(uint16_t code) const
{
    // The bitmap is rendered in Gray8 and dropped, so these metrics always come from Gray8
    // loading, whatever mode a caller later draws with.
    auto bitmap = render(code, Mode::Gray8);
    if (!bitmap)
        return std::nullopt;
    return bitmap->metrics;
}

std::optional<AbcWidths> Font::abc_widths(uint16_t code) const
{
    auto m = glyph_metrics(code);
    if (!m)
        return std::nullopt;
    AbcWidths abc;
    abc.a = m->origin_x;
    abc.b = m->black_box_x;
    // C is whatever is left of the advance, so A + B + C equals it exactly: an advance of 10 with
    // A 1 and B 7 gives C 2.
    abc.c = m->advance - abc.a - static_cast<int32_t>(abc.b);
    return abc;
}

} // namespace plat::glyph
