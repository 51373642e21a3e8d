/*
 * Text writer font and line pointers start null; Init reports success, Print draws nothing and
 * returns 1, Release passes both fonts to FontSprite2DRelease.
 */
#include "game/framework/pending_modules.h"

CFontSprite2D* TextWriter::smallFont = nullptr;
CFontSprite2D* TextWriter::largeFont = nullptr;
CLine2D* TextWriter::lineList = nullptr;

bool TextWriter::Init() { return true; }

int32_t TextWriter::Print(int32_t, int32_t, uint32_t, int32_t, uint32_t, const char*, ...) { return 1; }

void TextWriter::Release()
{
    FontSprite2DRelease(smallFont);
    FontSprite2DRelease(largeFont);
}

void BuildTrigTables() { }
