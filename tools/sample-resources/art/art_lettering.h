#pragma once
#include <cairo.h>

#include <string>
#include <string_view>

#include "tools/sample-resources/art/art_colour.h"
#include "tools/sample-resources/art/art_shapes.h"

// Lettering in pictures, in the game's own face (the Japanese system face the game's text
// writer uses, IPAGothic here), so that words drawn into art match the words the game writes.
namespace art {

enum class Align { Left, Centre, Right };

struct TextStyle {
    double size = 16; // pixels, em height
    Rgb fill = Hex(0xFFFFFF);
    Rgb outline = Hex(0x000000);
    double outline_width = 0; // 0: no outline; drawn outside the letters, under the fill
    bool bold = false;
};

// Selects the game's face at a size on cr, with hinting off so that the same text gives the same
// pixels wherever the generator runs. False when no Japanese face is installed.
bool UseGameFont(cairo_t* cr, double size, bool bold = false);
// The advance width of UTF-8 text in the game's face.
double TextWidth(cairo_t* cr, std::string_view utf8, double size, bool bold = false);
// Letters UTF-8 text with its baseline at `at`, aligned about at.x.
void Letter(cairo_t* cr, Pt at, std::string_view utf8, const TextStyle& style, Align align = Align::Left);
// Letters UTF-8 text glyph by glyph, each glyph's ink `gap` pixels after the ink of the one before,
// aligned about at.x by its ink. The game's face gives every Latin letter the same width, so a
// narrow letter such as "l" stands in a wide gap: display lettering (a title) sets its letters by
// their ink instead. A space keeps its width.
void LetterEvenly(
    cairo_t* cr, Pt at, std::string_view utf8, const TextStyle& style, double gap, Align align = Align::Left);
// The same for u8"" literals. The project compiles plain literals to Shift-JIS, so Japanese in
// code must be written u8"..." to reach cairo as UTF-8.
void Letter(cairo_t* cr, Pt at, std::u8string_view utf8, const TextStyle& style, Align align = Align::Left);
double TextWidth(cairo_t* cr, std::u8string_view utf8, double size, bool bold = false);

// Lets go of the faces and patterns cairo keeps between pictures. Call it when no cairo object is
// alive any more (the end of a run): leak checkers otherwise count them.
void ReleaseFontCaches();

} // namespace art
