/*
 * Draws UTF-8 text onto cairo contexts in one cached font family. Each drawing call saves cr,
 * selects the family through UseGameFont, lays the text into a path and paints it through
 * PaintLetters, outline stroke then fill, before restoring cr. LetterEvenly places characters by
 * their ink rather than their advance, and the u8 overloads reinterpret their bytes and forward.
 */
#include "tools/sample-resources/art/art_lettering.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/glyph/glyph.h"

namespace art {
namespace {

    const std::string& GameFamily()
    {
        // Looked up once, on the first call; the literal family is used when the lookup finds no
        // face.
        static const std::string family = [] {
            std::optional<plat::glyph::FaceFile> face = plat::glyph::find_japanese_face("");
            return face ? face->family : std::string("IPAGothic");
        }();
        return family;
    }

    std::string_view Bytes(std::u8string_view text)
    {
        // No copy is made, so the result is valid only while the caller's text lives.
        return { reinterpret_cast<const char*>(text.data()), text.size() };
    }

    // Strokes the outline (when the style has one) under the fill of the path on cr.
    void PaintLetters(cairo_t* cr, const TextStyle& style)
    {
        if (style.outline_width > 0) {
            // Stroked at twice the width under the fill: the outline lies wholly outside the letters.
            SetColour(cr, style.outline);
            cairo_set_line_width(cr, 2 * style.outline_width);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // Preserve keeps the path for the fill below, which then consumes it.
            cairo_stroke_preserve(cr);
        }
        SetColour(cr, style.fill);
        cairo_fill(cr);
    }

    // The length of the UTF-8 character that starts with `lead`.
    size_t CharLength(unsigned char lead) { return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

} // namespace

bool UseGameFont(cairo_t* cr, double size, bool bold)
{
    cairo_select_font_face(
        cr, GameFamily().c_str(), CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    // The status of cr stays in error after any earlier failure on it, so false can also come from
    // drawing done before this call.
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

double TextWidth(cairo_t* cr, std::string_view utf8, double size, bool bold)
{
    cairo_save(cr);
    UseGameFont(cr, size, bold);
    // Copied so cairo gets a NUL-terminated string; an embedded NUL ends the text there.
    const std::string text(utf8);
    cairo_text_extents_t extents {};
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_restore(cr);
    return extents.x_advance;
}

void Letter(cairo_t* cr, Pt at, std::string_view utf8, const TextStyle& style, Align align)
{
    const std::string text(utf8);
    cairo_save(cr);
    UseGameFont(cr, style.size, style.bold);
    double x = at.x;
    if (align != Align::Left) {
        cairo_text_extents_t extents {};
        cairo_text_extents(cr, text.c_str(), &extents);
        // Example: an advance of 40 at x 100 starts Centre text at 80 and Right text at 60.
        x -= align == Align::Centre ? extents.x_advance / 2 : extents.x_advance;
    }
    cairo_move_to(cr, x, at.y);
    cairo_text_path(cr, text.c_str());
    PaintLetters(cr, style);
    cairo_restore(cr);
}

void LetterEvenly(cairo_t* cr, Pt at, std::string_view utf8, const TextStyle& style, double gap, Align align)
{
    struct Glyph {
        std::string text;
        double pen; // where the glyph's origin goes, from the first glyph's ink
    };
    cairo_save(cr);
    UseGameFont(cr, style.size, style.bold);
    std::vector<Glyph> glyphs;
    double ink_end = 0; // the right of the ink so far
    bool first = true;
    for (size_t i = 0; i < utf8.size();) {
        // Clamped so a sequence cut short at the end of the input takes only the bytes left; a
        // stray continuation byte counts as one character.
        const size_t n = std::min(CharLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        std::string one(utf8.substr(i, n));
        i += n;
        cairo_text_extents_t e {};
        cairo_text_extents(cr, one.c_str(), &e);
        // A character without ink, such as a space, adds its advance but no glyph; before the
        // first inked glyph that advance is lost, since the first ink always starts at 0.
        if (e.width <= 0) {
            ink_end += e.x_advance;
            continue;
        }
        const double ink_left = first ? 0 : ink_end + gap;
        // The pen sits x_bearing left of the ink. Example, gap 2: an 'a' of width 8 and bearing 1
        // gets pen -1 and ink_end 8, and the next glyph's ink starts at 10.
        glyphs.push_back({ std::move(one), ink_left - e.x_bearing });
        ink_end = ink_left + e.width;
        first = false;
    }
    const double start = at.x - (align == Align::Centre ? ink_end / 2 : align == Align::Right ? ink_end : 0);
    cairo_new_path(cr);
    // All glyphs share one path, so the single outline stroke lies under every fill and never
    // covers a neighbouring letter.
    for (const Glyph& g : glyphs) {
        cairo_move_to(cr, start + g.pen, at.y);
        cairo_text_path(cr, g.text.c_str());
    }
    PaintLetters(cr, style);
    cairo_restore(cr);
}

void Letter(cairo_t* cr, Pt at, std::u8string_view utf8, const TextStyle& style, Align align)
{
    Letter(cr, at, Bytes(utf8), style, align);
}

double TextWidth(cairo_t* cr, std::u8string_view utf8, double size, bool bold)
{
    return TextWidth(cr, Bytes(utf8), size, bold);
}

void ReleaseFontCaches() { cairo_debug_reset_static_data(); }

} // namespace art
