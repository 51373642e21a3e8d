#include "tools/sample-resources/art/art_lettering.h"

#include <optional>

#include "platform/glyph/glyph.h"

namespace art {
namespace {

    const std::string& GameFamily()
    {
        static const std::string family = [] {
            std::optional<plat::glyph::FaceFile> face = plat::glyph::find_japanese_face("");
            return face ? face->family : std::string("IPAGothic");
        }();
        return family;
    }

    std::string_view Bytes(std::u8string_view text)
    {
        return { reinterpret_cast<const char*>(text.data()), text.size() };
    }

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
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

double TextWidth(cairo_t* cr, std::string_view utf8, double size, bool bold)
{
    cairo_save(cr);
    UseGameFont(cr, size, bold);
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
        x -= align == Align::Centre ? extents.x_advance / 2 : extents.x_advance;
    }
    cairo_move_to(cr, x, at.y);
    cairo_text_path(cr, text.c_str());
    if (style.outline_width > 0) {
        // Stroked at twice the width under the fill: the outline lies wholly outside the letters.
        SetColour(cr, style.outline);
        cairo_set_line_width(cr, 2 * style.outline_width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, style.fill);
    cairo_fill(cr);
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
