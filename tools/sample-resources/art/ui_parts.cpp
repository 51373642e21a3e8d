// Shared pieces of the interface's drawers (see ui_parts.h).
#include "tools/sample-resources/art/ui_parts.h"

#include <array>
#include <cctype>

#include "tools/sample-resources/art/art_shapes.h"

namespace art {

Rgb PlayerColour(int player)
{
    static constexpr std::array<uint32_t, 4> kColours = { 0xE8443A, 0x3A8CF0, 0x3CC65A, 0xF0C030 };
    // Any player outside 0-3, negative included, falls back to index 0, so the lookup never reads
    // outside the four-entry table.
    return Hex(kColours[player >= 0 && player < 4 ? static_cast<size_t>(player) : 0]);
}

std::string MenuWord(const std::string& text)
{
    std::string out;
    size_t word_start = 0;
    // The loop runs one past the end so that the last word is flushed at i == size. A separator or
    // the end closes the word begun at word_start. Runs of separators give empty words, which add
    // neither letters nor a space, so "LOAD__GAME" still gives "Load Game".
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '_' && text[i] != ' ')
            continue;
        const std::string word = text.substr(word_start, i - word_start);
        if (!out.empty() && !word.empty())
            out += ' ';
        for (size_t k = 0; k < word.size(); ++k) {
            const auto c = static_cast<unsigned char>(word[k]);
            // The first letter, and every letter of a word of one or two letters, keeps its case
            // as given; the rest are lowered. Nothing is raised, so "ok" stays "ok".
            const bool keep_upper = k == 0 || word.size() <= 2;
            out += static_cast<char>(keep_upper ? c : std::tolower(c));
        }
        word_start = i + 1;
    }
    return out;
}

bool IsLetteredText(const std::string& text) { return !text.empty() && text != "-"; }

TextStyle MenuStyle(double size, bool selected)
{
    TextStyle style;
    style.size = size;
    style.fill = selected ? Hex(0xFFE27A) : Hex(0xF4F6FF);
    style.outline = Hex(0x0A0C18);
    style.outline_width = size >= 14 ? 3.0 : 2.0;
    style.bold = true;
    return style;
}

void Pointer(cairo_t* cr, double tip_x, double tip_y, double dx, double dy, double length, double width, Rgb colour)
{
    // The base's two corners lie `length` behind the tip, `width` / 2 either side; a notch in
    // the base makes it read as an arrow rather than a triangle.
    const double bx = tip_x - dx * length, by = tip_y - dy * length;
    const double px = -dy * width / 2, py = dx * width / 2;
    // The points run tip, one base corner, the notch 0.3·length ahead of the base's middle, then
    // the other corner. Example: tip (10, 0), direction (1, 0), length 20 and width 10 give
    // corners (-10, ±5) and the notch at (-4, 0).
    const Pt points[] = { { tip_x, tip_y }, { bx + px, by + py }, { bx + dx * length * 0.3, by + dy * length * 0.3 },
        { bx - px, by - py } };
    Polygon(cr, points, MakeRamp(colour), 1.5);
}

} // namespace art
