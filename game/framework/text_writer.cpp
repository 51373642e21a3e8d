/*
 * Loads the two bitmap fonts and the line list into TextWriter's static pointers, then turns
 * printf-style calls into strings queued on one font or the other. Init must run before Print so
 * the pointers exist, and Release nulls both font pointers so that later prints hand the font
 * calls a null font.
 */
#include "game/framework/text_writer.h"

#include "engine/core/file_system.h"
#include "engine/render2d/font_sprite2d.h"
#include "engine/render2d/line2d.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr const char* kBmpFolder = "resource\\BMP\\";
constexpr const char* kFontFolder = "Font\\";
constexpr const char* kFontFile = "font.lfd";
constexpr size_t kPrintBufferSize = 260;

// Builds two paths from the same pieces; for example, "Font10" gives
// resource\BMP\Font\Font10\font.lfd. The folder itself becomes the root path, and each call
// overwrites it.
CFontSprite2D* LoadFont(const char* folder)
{
    std::array<char, kFilePathSize> root {};
    std::snprintf(root.data(), root.size(), "%s%s%s", kBmpFolder, kFontFolder, folder);
    FileSetRootPath(root.data());
    std::array<char, kFilePathSize> file {};
    std::snprintf(file.data(), file.size(), "%s%s%s\\%s", kBmpFolder, kFontFolder, folder, kFontFile);
    return FontSprite2DCreateFromFile(file.data(), ".tga", 1, TextWriter::kFontVertices, false);
}

} // namespace

bool TextWriter::Init()
{
    smallFont = LoadFont("Font10");
    largeFont = LoadFont("Font20");
    lineList = Line2DCreate(kLineVertices);
    return true;
}

int32_t TextWriter::Print(int32_t x, int32_t y, uint32_t colour, int32_t size, uint32_t, const char* format, ...)
{
    std::array<char, kPrintBufferSize> text {};
    // A null format leaves the zero-filled buffer, so an empty string is drawn.
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text.data(), text.size(), format, args);
        va_end(args);
    }
    // For example, 0x00FF0000 becomes 0xFFFF0000, while 0x80FF0000 keeps its half alpha.
    if ((colour & 0xFF000000) == 0)
        colour |= 0xFF000000;
    if (size >= kLargeSize)
        FontSprite2DDrawStringP(largeFont, text.data(), x, y, kDepth, colour);
    else
        FontSprite2DDrawString(smallFont, text.data(), x, y, kDepth, colour);
    return 1;
}

int32_t TextWriter::Begin() { return 1; }

void TextWriter::Release()
{
    FontSprite2DRelease(smallFont);
    FontSprite2DRelease(largeFont);
    smallFont = nullptr;
    largeFont = nullptr;
}
