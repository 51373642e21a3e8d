#pragma once
#include "platform/glyph/glyph.h"
#include "platform/os/os.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The picture of a message box shown in the program's window: the frame under it dimmed, a panel
// with the caption, the text's lines and the buttons, the chosen button lit. Text is Shift-JIS,
// laid out at fixed pitch as the engine's system-font text is (a whole cell per double-byte
// character, half a cell per single byte), and drawn with the same Japanese face.

struct BoxFonts {
    std::unique_ptr<plat::glyph::Font> text; // the question and the button labels
    std::unique_ptr<plat::glyph::Font> caption;
};

// Both fonts, or nothing (with *error set) when no Japanese face can be opened.
std::unique_ptr<BoxFonts> OpenBoxFonts(std::string* error = nullptr);

struct BoxRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

struct BoxLayout {
    uint32_t screenWidth = 0, screenHeight = 0;
    BoxRect panel;
    BoxRect captionBand;
    std::string caption; // cut to the band
    int32_t textX = 0, textY = 0, lineHeight = 0;
    std::vector<std::string> lines; // the text broken at line feeds and at the panel's width
    std::vector<BoxRect> buttons; // left to right
    std::vector<std::string> labels;
};

// Where everything goes on a screen of that size.
BoxLayout LayOutBox(std::string_view text, std::string_view caption, plat::os::BoxButtons buttons, uint32_t screenWidth,
    uint32_t screenHeight, const BoxFonts& fonts);

// The box over `under` (the frame it stands on, screenWidth x screenHeight ARGB) into `out`, of the
// same size, with button `chosen` lit.
void DrawBox(const BoxLayout& layout, const BoxFonts& fonts, size_t chosen, std::span<const uint32_t> under,
    std::span<uint32_t> out);
