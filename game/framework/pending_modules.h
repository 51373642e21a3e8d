#pragma once
// Stand-ins for game modules that arrive with later changes: each has the name and the call
// shape the boot and main callbacks use, and does nothing. A module that lands deletes its
// entries here and in pending_modules.cpp, and the callbacks include its own header instead.
#include "engine/core/engine_api.h"
#include "platform/gfx/types.h"

#include <cstdint>

// ---- Draw lists and the texture cache -------------------------------------------------------
class DrawListSet {
public:
    void DrawPre() { }
    void DrawPost() { }
};
class TextureCache { };

// ---- Text writer ------------------------------------------------------------------------------
struct TextWriter {
    static bool Init();
    // Formats like printf at (x, y) in an ARGB colour; size 20 and over uses the large font.
    static int32_t Print(int32_t x, int32_t y, uint32_t colour, int32_t size, uint32_t reserved, const char* format,
        ...) TESSALY_PRINTF(6, 7);
    static void Release();
    static CFontSprite2D* smallFont;
    static CFontSprite2D* largeFont;
    static CLine2D* lineList;
};

// ---- CellImage ------------------------------------------------------------------------------
// Integer rectangle with exclusive right and bottom.
using RECT = plat::gfx::Rect;
class CellImage {
public:
    void Load(const char*, int32_t, int32_t, int32_t, int32_t, bool) { }
    void Release() { }
    void Draw(int32_t, int32_t, const RECT*, bool, uint32_t) { }
    void DrawCell(int32_t, int32_t, uint32_t, bool, uint32_t) { }
    void DrawCellScaled(int32_t, int32_t, float, float, uint32_t, bool) { }
    int32_t GetCellWidth() const { return 0; }
    int32_t GetCellHeight() const { return 0; }
};

// ---- Fixed-point trigonometry -----------------------------------------------------------------
void BuildTrigTables();
