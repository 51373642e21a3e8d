/*
 * Lays out and paints a modal message box in software into a screen-sized buffer of 32-bit pixels.
 * OpenBoxFonts opens the body and caption fonts; LayOutBox measures text decoded by GetSjisCode at
 * a fixed pitch, wraps and trims the lines, and computes the panel, caption band, text origin and
 * button rectangles. DrawBox then darkens the captured game image and paints the gradient panel,
 * rims, caption, lines and buttons, lighting the chosen one. The calls go in that order, and
 * DrawBox needs the same fonts the layout was measured with.
 */
#include "engine/app/app_box_picture.h"

#include "engine/core/sjis_text.h"

#include <algorithm>

namespace {

// Sizes are in pixels; the two font sizes are passed to Font::open and, through CharWidth, also
// set every measured width.
constexpr uint32_t kTextSize = 20;
constexpr uint32_t kCaptionSize = 16;
constexpr int32_t kScreenMargin = 24; // the panel keeps this far from the screen's edges
constexpr int32_t kPadding = 24; // text to the panel's sides
constexpr int32_t kLineGap = 6;
// Height of the caption strip at the top of the panel; the band itself starts 3 pixels in, inside
// the rims.
constexpr int32_t kCaptionBand = 28;
constexpr int32_t kButtonWidth = 112;
constexpr int32_t kButtonHeight = 32;
constexpr int32_t kButtonGap = 24;
constexpr int32_t kMinPanelWidth = 300;

// A navy panel with a light rim, as message windows are commonly drawn on a dark game screen.
constexpr uint32_t kPanelTop = 0xFF23377Au;
constexpr uint32_t kPanelBottom = 0xFF0D1747u;
constexpr uint32_t kRim = 0xFFE6EAF6u;
constexpr uint32_t kRimShadow = 0xFF04071Au;
constexpr uint32_t kCaptionFill = 0xFF0A1236u;
constexpr uint32_t kCaptionText = 0xFFFFE3A0u;
constexpr uint32_t kText = 0xFFFFFFFFu;
constexpr uint32_t kTextShadow = 0xFF02040Cu;
constexpr uint32_t kButtonFill = 0xFF1B2A66u;
constexpr uint32_t kButtonRim = 0xFF7D8DC4u;
constexpr uint32_t kChosenFill = 0xFF3B5CC2u;
constexpr uint32_t kChosenRim = 0xFFFFC23Au;

// A row-major view of the output buffer, where pixel (x, y) sits at index y * width + x.
struct Canvas {
    std::span<uint32_t> pixels;
    int32_t width, height;

    void Fill(const BoxRect& r, uint32_t colour)
    {
        // Clamps the rectangle to the screen before filling each row.
        const int32_t x0 = std::max(r.x, 0), x1 = std::min(r.x + r.width, width);
        const int32_t y0 = std::max(r.y, 0), y1 = std::min(r.y + r.height, height);
        for (int32_t y = y0; y < y1; ++y)
            std::fill(pixels.begin() + y * width + x0, pixels.begin() + y * width + x1, colour);
    }

    // Four strips of the given thickness laid along the inside of the rectangle; the corners are
    // painted twice.
    void Frame(const BoxRect& r, int32_t thickness, uint32_t colour)
    {
        Fill({ r.x, r.y, r.width, thickness }, colour);
        Fill({ r.x, r.y + r.height - thickness, r.width, thickness }, colour);
        Fill({ r.x, r.y, thickness, r.height }, colour);
        Fill({ r.x + r.width - thickness, r.y, thickness, r.height }, colour);
    }

    // Coverage is the glyph's grey level from 0 to 255. Each colour channel is mixed linearly with
    // rounding, and alpha is forced opaque; for example below 0, above 255 and coverage 128 give
    // (255 * 128 + 127) / 255 = 128.
    void Blend(int32_t x, int32_t y, uint32_t colour, uint32_t coverage)
    {
        if (x < 0 || y < 0 || x >= width || y >= height || coverage == 0)
            return;
        uint32_t& p = pixels[static_cast<size_t>(y * width + x)];
        uint32_t mixed = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t below = (p >> shift) & 0xFF, above = (colour >> shift) & 0xFF;
            mixed |= ((below * (255 - coverage) + above * coverage + 127) / 255) << shift;
        }
        p = mixed;
    }
};

// The colour at `step` of `steps` from a to b, per channel with truncating integer division: a
// channel going from 200 to 100 over 4 steps gives 175 at step 1. Clamping `steps` to at least 1
// avoids a division by zero for an empty panel.
uint32_t Mix(uint32_t a, uint32_t b, int32_t step, int32_t steps)
{
    uint32_t mixed = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const auto ca = static_cast<int32_t>((a >> shift) & 0xFF), cb = static_cast<int32_t>((b >> shift) & 0xFF);
        mixed |= static_cast<uint32_t>(ca + (cb - ca) * step / std::max(steps, 1)) << shift;
    }
    return mixed;
}

// Fixed pitch: a code above 0xFF takes the full size and a single-byte code takes half, so at size
// 20 the widths are 20 and 10.
int32_t CharWidth(uint16_t code, uint32_t size) { return static_cast<int32_t>(code > 0xFF ? size : size / 2); }

int32_t TextWidth(std::string_view text, uint32_t size)
{
    int32_t width = 0;
    for (size_t at = 0; at < text.size();) {
        uint16_t code = 0;
        at += GetSjisCode(text.substr(at), &code);
        width += CharWidth(code, size);
    }
    return width;
}

// Breaks at line feeds and before a character that would pass the width (a carriage return and
// a tab are a space); never inside a double-byte character.
std::vector<std::string> BreakLines(std::string_view text, uint32_t size, int32_t maxWidth)
{
    // Starts with one empty line, so empty text still yields a single line; `width` counts the
    // pixels already on the current line.
    std::vector<std::string> lines(1);
    int32_t width = 0;
    for (size_t at = 0; at < text.size();) {
        uint16_t code = 0;
        const uint32_t length = GetSjisCode(text.substr(at), &code);
        const std::string_view piece = text.substr(at, length);
        at += length;
        // Each line feed opens a new line, so consecutive line feeds give empty lines.
        if (code == '\n') {
            lines.emplace_back();
            width = 0;
            continue;
        }
        // A carriage return is dropped and takes no width.
        if (code == '\r')
            continue;
        const int32_t w = CharWidth(code, size);
        // The `width > 0` guard puts a lone character wider than the limit on a line of its own
        // instead of leaving an empty line before it.
        if (width + w > maxWidth && width > 0) {
            lines.emplace_back();
            width = 0;
        }
        // A tab is stored as one space but measured by CharWidth of the tab code, which is half
        // the size.
        lines.back() += code == '\t' ? std::string_view(" ") : piece;
        width += w;
    }
    return lines;
}

// The longest start of the text that fits the width.
std::string CutToWidth(std::string_view text, uint32_t size, int32_t maxWidth)
{
    // Stops at the first character that would pass the width: at size 16 with a limit of 100,
    // single-byte characters of 8 pixels fit twelve (96), and the thirteenth would reach 104.
    std::string cut;
    int32_t width = 0;
    for (size_t at = 0; at < text.size();) {
        uint16_t code = 0;
        const uint32_t length = GetSjisCode(text.substr(at), &code);
        width += CharWidth(code, size);
        if (width > maxWidth)
            break;
        cut += text.substr(at, length);
        at += length;
    }
    return cut;
}

// Glyph by glyph at fixed pitch; y is the top of the cell.
void DrawText(
    Canvas& canvas, const plat::glyph::Font& font, int32_t x, int32_t y, std::string_view text, uint32_t colour)
{
    // Each glyph is placed from the baseline, at ascent below y, offset by its origin. The pen
    // advances by CharWidth rather than by the glyph's own width, so drawing matches the measured
    // layout, and a code that renders nothing still advances.
    const int32_t ascent = font.metrics().ascent;
    for (size_t at = 0; at < text.size();) {
        uint16_t code = 0;
        at += GetSjisCode(text.substr(at), &code);
        if (const auto glyph = font.render(code, plat::glyph::Mode::Gray8)) {
            const int32_t left = x + glyph->metrics.origin_x;
            const int32_t top = y + ascent - glyph->metrics.origin_y;
            for (uint32_t gy = 0; gy < glyph->metrics.black_box_y; ++gy)
                for (uint32_t gx = 0; gx < glyph->metrics.black_box_x; ++gx)
                    canvas.Blend(
                        left + static_cast<int32_t>(gx), top + static_cast<int32_t>(gy), colour, glyph->at(gx, gy));
        }
        x += CharWidth(code, font.size());
    }
}

void DrawShadowedText(
    Canvas& canvas, const plat::glyph::Font& font, int32_t x, int32_t y, std::string_view text, uint32_t colour)
{
    // The shadow is drawn first, one pixel down and right, so the text lands on top of it.
    DrawText(canvas, font, x + 1, y + 1, text, kTextShadow);
    DrawText(canvas, font, x, y, text, colour);
}

} // namespace

// The caption font is opened only when the text font opened, so a failure of either returns null
// with the error left by the failing open.
std::unique_ptr<BoxFonts> OpenBoxFonts(std::string* error)
{
    auto fonts = std::make_unique<BoxFonts>();
    fonts->text = plat::glyph::Font::open({ "", kTextSize, false, false }, error);
    if (fonts->text)
        fonts->caption = plat::glyph::Font::open({ "", kCaptionSize, false, true }, error);
    if (!fonts->caption)
        return nullptr;
    return fonts;
}

BoxLayout LayOutBox(std::string_view text, std::string_view caption, plat::os::BoxButtons buttons, uint32_t screenWidth,
    uint32_t screenHeight, const BoxFonts& fonts)
{
    BoxLayout layout;
    layout.screenWidth = screenWidth;
    layout.screenHeight = screenHeight;
    const auto width = static_cast<int32_t>(screenWidth), height = static_cast<int32_t>(screenHeight);
    const uint32_t size = fonts.text->size();
    // Room for text across the screen, less margin and padding on both sides: 640 - 2 * 48 = 544
    // on a 640-wide screen.
    const int32_t widest = width - 2 * (kScreenMargin + kPadding);

    // The YesNo buttons get two labels; any other value gets the single OK label.
    if (buttons == plat::os::BoxButtons::YesNo)
        layout.labels = { "はい", "いいえ" };
    else
        layout.labels = { "OK" };
    const auto count = static_cast<int32_t>(layout.labels.size());
    // Two buttons span 2 * 112 + 24 = 248 pixels and one spans 112.
    const int32_t buttonsWidth = count * kButtonWidth + (count - 1) * kButtonGap;

    layout.lineHeight = static_cast<int32_t>(size) + kLineGap;
    layout.lines = BreakLines(text, size, widest);
    // Lines that can't fit on the screen are left out rather than drawn over the buttons.
    const int32_t roomForLines
        = (height - 2 * kScreenMargin - kCaptionBand - kButtonHeight - 3 * kPadding + kLineGap) / layout.lineHeight;
    if (static_cast<int32_t>(layout.lines.size()) > std::max(roomForLines, 1))
        layout.lines.resize(static_cast<size_t>(std::max(roomForLines, 1)));

    int32_t textWidth = 0;
    for (const std::string& line : layout.lines)
        textWidth = std::max(textWidth, TextWidth(line, size));
    layout.caption = CutToWidth(caption, fonts.caption->size(), widest);
    const int32_t captionWidth = TextWidth(layout.caption, fonts.caption->size());
    // The panel fits the widest of text, caption and button row plus padding, is at least
    // kMinPanelWidth and is at most the screen width less the margins, for example 592 on a
    // 640-wide screen.
    const int32_t inner = std::max({ textWidth, captionWidth, buttonsWidth });
    const int32_t panelWidth = std::min(std::max(inner + 2 * kPadding, kMinPanelWidth), width - 2 * kScreenMargin);
    // The last line's gap is taken off, which the layout's own gap term in roomForLines matches.
    const int32_t textHeight = static_cast<int32_t>(layout.lines.size()) * layout.lineHeight - kLineGap;
    // Stacked from the top: caption band, padding, text, padding, buttons, padding.
    const int32_t panelHeight = kCaptionBand + kPadding + textHeight + kPadding + kButtonHeight + kPadding;

    layout.panel = { (width - panelWidth) / 2, (height - panelHeight) / 2, panelWidth, panelHeight };
    layout.captionBand = { layout.panel.x + 3, layout.panel.y + 3, panelWidth - 6, kCaptionBand - 3 };
    // The block is centred by its widest line, and every line starts at the same x.
    layout.textX = layout.panel.x + (panelWidth - textWidth) / 2;
    layout.textY = layout.panel.y + kCaptionBand + kPadding;
    // The button row is centred and sits one padding above the panel's bottom edge.
    int32_t x = layout.panel.x + (panelWidth - buttonsWidth) / 2;
    const int32_t y = layout.panel.y + panelHeight - kPadding - kButtonHeight;
    for (int32_t i = 0; i < count; ++i, x += kButtonWidth + kButtonGap)
        layout.buttons.push_back({ x, y, kButtonWidth, kButtonHeight });
    return layout;
}

void DrawBox(const BoxLayout& layout, const BoxFonts& fonts, size_t chosen, std::span<const uint32_t> under,
    std::span<uint32_t> out)
{
    // `out` is expected to hold screenWidth * screenHeight pixels; `under` is the game image
    // behind the box.
    Canvas canvas { out, static_cast<int32_t>(layout.screenWidth), static_cast<int32_t>(layout.screenHeight) };
    // The game stands still behind the question, darkened so the box reads as the thing to answer.
    for (size_t i = 0; i < out.size() && i < under.size(); ++i)
        out[i] = 0xFF000000u | ((under[i] >> 1) & 0x7F7F7Fu);

    const BoxRect& panel = layout.panel;
    // The gradient is painted one row at a time, from kPanelTop at the first row towards
    // kPanelBottom.
    for (int32_t row = 0; row < panel.height; ++row)
        canvas.Fill({ panel.x, panel.y + row, panel.width, 1 }, Mix(kPanelTop, kPanelBottom, row, panel.height));
    // A 1-pixel dark outer edge, then a 2-pixel light rim just inside it.
    canvas.Frame(panel, 1, kRimShadow);
    canvas.Frame({ panel.x + 1, panel.y + 1, panel.width - 2, panel.height - 2 }, 2, kRim);

    canvas.Fill(layout.captionBand, kCaptionFill);
    const plat::glyph::Font& caption = *fonts.caption;
    const auto captionHeight = static_cast<int32_t>(caption.size());
    // The caption starts 10 pixels in and is centred vertically on the font size within the band.
    DrawShadowedText(canvas, caption, layout.captionBand.x + 10,
        layout.captionBand.y + (layout.captionBand.height - captionHeight) / 2, layout.caption, kCaptionText);

    const plat::glyph::Font& text = *fonts.text;
    int32_t y = layout.textY;
    for (const std::string& line : layout.lines) {
        DrawShadowedText(canvas, text, layout.textX, y, line, kText);
        y += layout.lineHeight;
    }

    const auto size = static_cast<int32_t>(text.size());
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        const BoxRect& b = layout.buttons[i];
        // A `chosen` index equal to or above the button count leaves every button unlit.
        const bool lit = i == chosen;
        canvas.Fill(b, lit ? kChosenFill : kButtonFill);
        canvas.Frame(b, lit ? 2 : 1, lit ? kChosenRim : kButtonRim);
        // Each label is centred in its button by its measured width and by the font size.
        const int32_t labelWidth = TextWidth(layout.labels[i], text.size());
        DrawShadowedText(
            canvas, text, b.x + (b.width - labelWidth) / 2, b.y + (b.height - size) / 2, layout.labels[i], kText);
    }
}
