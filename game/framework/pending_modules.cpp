#include "game/framework/pending_modules.h"
#include "game/framework/window_config.h"

void Bgm::Stop() { }

CFontSprite2D* TextWriter::smallFont = nullptr;
CFontSprite2D* TextWriter::largeFont = nullptr;
CLine2D* TextWriter::lineList = nullptr;

bool TextWriter::Init() { return true; }

void TextWriter::Release()
{
    FontSprite2DRelease(smallFont);
    FontSprite2DRelease(largeFont);
}

void BuildTrigTables() { }

// The scene dispatcher and the data loading run on the application object.
void WindowConfig::UpdateScene() { }
bool WindowConfig::LoadGameData() { return true; }
