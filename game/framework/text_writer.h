#pragma once
#include <cstdint>

class CFontSprite2D;
class CLine2D;

// The game's single text output: printf-style text at screen positions in a colour, drawn with
// one of two bitmap fonts chosen by size, and one list of coloured lines. Text and lines collect
// during the frame; the main loop clears them at the start of a frame and flushes and renders the
// small font, the large font and then the line list after the scene, so they lie on top.
class TextWriter {
public:
    static constexpr uint32_t kLineVertices = 512; // 255 lines a frame
    static constexpr uint32_t kFontVertices = 4072; // per sheet: 678 glyphs a frame
    static constexpr int32_t kLargeSize = 20; // sizes from here on use the large font
    static constexpr float kDepth = 32767.0f;

    // Loads "font.lfd" from "resource\BMP\Font\Font10" and "...\Font20" (the sheet pictures are
    // found through the file system's root path, left at the Font20 folder) and makes the line
    // list. A missing font stays null and its sizes draw nothing. Returns true.
    static bool Init();
    // Formats into a 260-byte buffer (longer results are cut at 259 bytes). An alpha byte of 0
    // means opaque. Sizes below 20 use the small font at fixed pitch, larger ones the large font
    // proportionally; glyphs keep their font's own size. reserved is not used. Returns 1.
    static int32_t Print(int32_t x, int32_t y, uint32_t colour, int32_t size, uint32_t reserved, const char* format,
        ...) __attribute__((format(printf, 6, 7)));
    // Scenes call it before drawing; nothing to do.
    static int32_t Begin();
    // Releases both font sprites; the writer forgets them, so the frame that quits draws no text
    // instead of reaching freed fonts. The line list lives until the engine stops.
    static void Release();

    // What the main loop clears, flushes and renders each frame (null when absent).
    static CFontSprite2D* GetSmallFont() { return smallFont; }
    static CFontSprite2D* GetLargeFont() { return largeFont; }
    static CLine2D* GetLineList() { return lineList; }

    static inline CFontSprite2D* smallFont = nullptr;
    static inline CFontSprite2D* largeFont = nullptr;
    static inline CLine2D* lineList = nullptr;
};
