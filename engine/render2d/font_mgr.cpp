/*
 * A module-wide CFontMgr creates fonts and keeps a stack of at most kCapacity of them; every free
 * function forwards to it and does nothing while the module is not initialised. Push takes a
 * reference and opens the font with Begin, Pop closes it with End and gives the reference back, so
 * pushes and pops must pair up. Drawing always goes to the font on top.
 */
#include "engine/core/log.h"
#include "engine/render2d/font.h"
#include "engine/render2d/zoro3d.h"

#include <cstdarg>
#include <cstdio>

namespace {

CFontMgr* g_manager = nullptr;

} // namespace

CFontMgr::~CFontMgr()
{
    // Pop lowers top_ each time, so the loop ends at -1 and every stacked entry gives back its own
    // reference, duplicates included.
    while (top_ >= 0)
        Pop();
}

CFont* CFontMgr::Create(const char* face, uint32_t size, bool italic, bool bold)
{
    CFont* font = NewObject<CFont>(this);
    if (!font)
        return nullptr;
    LogCreateOperation("CFont::Create");
    LogPrint(" : ");
    // The operation name and separator are logged before Create runs, so whatever Create logs
    // follows them; FinishCreate receives the font together with Create's result.
    return FinishCreate(font, font->Create(face, size, italic, bold));
}

void CFontMgr::Push(CFont* font, bool updateTarget)
{
    // With top_ at 15 the stack is full, so a 17th push is dropped without taking a reference or
    // calling Begin.
    if (!font || top_ + 1 >= kCapacity)
        return;
    // One reference per stack entry: the same font pushed twice holds two.
    font->AddRef();
    stack_[static_cast<size_t>(++top_)] = font;
    font->Begin(updateTarget);
}

void CFontMgr::Pop()
{
    if (top_ < 0)
        return;
    CFont* font = stack_[static_cast<size_t>(top_)];
    // The slot is cleared and top_ lowered before End and Release, so the stack never keeps a
    // pointer to the font it is letting go.
    stack_[static_cast<size_t>(top_--)] = nullptr;
    // End runs while the stack's reference is still held.
    font->End();
    font->Release();
}

bool CFontMgr::DrawChar(int32_t x, int32_t y, uint32_t colour, uint16_t code)
{
    CFont* font = GetCurrent();
    return font && font->DrawChar(x, y, colour, code);
}

bool CFontMgr::DrawCharAA(int32_t x, int32_t y, uint32_t colour, uint16_t code)
{
    CFont* font = GetCurrent();
    return font && font->DrawCharAA(x, y, colour, code);
}

int32_t CFontMgr::DrawText(int32_t x, int32_t y, uint32_t colour, const char* text)
{
    CFont* font = GetCurrent();
    return font ? font->DrawText(x, y, colour, text) : 0;
}

int32_t CFontMgr::DrawTextAA(int32_t x, int32_t y, uint32_t colour, const char* text)
{
    CFont* font = GetCurrent();
    return font ? font->DrawTextAA(x, y, colour, text) : 0;
}

int32_t CFontMgr::DrawTextBS(int32_t x, int32_t y, uint32_t colour, const char* text)
{
    CFont* font = GetCurrent();
    return font ? font->DrawTextBS(x, y, colour, text) : 0;
}

int32_t CFontMgr::DrawTextBSAA(int32_t x, int32_t y, uint32_t colour, const char* text)
{
    CFont* font = GetCurrent();
    return font ? font->DrawTextBSAA(x, y, colour, text) : 0;
}

// ---- Module and API -------------------------------------------------------------------------

bool FontInitialize() { return ManagerInitialize(g_manager, Zoro3D_GetDevice()); }

void FontFinalize() { ManagerFinalize(g_manager); }

CFontMgr* FontGetManager() { return g_manager; }

CFont* FontCreate(const char* face, uint32_t size, bool italic, bool bold)
{
    return g_manager ? g_manager->Create(face, size, italic, bold) : nullptr;
}

void FontPush(CFont* font, bool updateTarget)
{
    if (g_manager && font)
        g_manager->Push(font, updateTarget);
}

void FontPop()
{
    if (g_manager)
        g_manager->Pop();
}

int32_t FontDrawText(int32_t x, int32_t y, uint32_t colour, const char* format, ...)
{
    if (!g_manager || !format)
        return 0;
    // Formatted once: a percent sign in what the format produced is drawn as it stands.
    char text[1024];
    va_list args;
    va_start(args, format);
    // Output longer than 1023 characters is cut and still terminated; the count vsnprintf returns
    // is not used.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Through the manager, so an empty stack answers 0.
    return g_manager->DrawText(x, y, colour, text);
}
