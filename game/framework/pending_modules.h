#pragma once
// Stand-ins for game modules that arrive with later changes: each has the name and the call
// shape the boot and main callbacks use, and does nothing. A module that lands deletes its
// entries here and in pending_modules.cpp, and the callbacks include its own header instead.
#include "engine/core/engine_api.h"

#include <cstdint>

// ---- Draw lists and the texture cache -------------------------------------------------------
class DrawListSet {
public:
    void DrawPre() { }
    void DrawPost() { }
};
class TextureCache { };

// ---- Sound manager and background music -----------------------------------------------------
class SoundManager {
public:
    void SetBgmVolume(float volume) { bgmVolume = volume; }
    void SetSeVolume(float volume) { seVolume = volume; }
    void Update() { }
    float bgmVolume = 0.0f;
    float seVolume = 0.0f;
};
namespace Bgm {
void Stop();
}

// ---- Text writer ------------------------------------------------------------------------------
struct TextWriter {
    static bool Init();
    static void Release();
    static CFontSprite2D* smallFont;
    static CFontSprite2D* largeFont;
    static CLine2D* lineList;
};

// ---- Fixed-point trigonometry -----------------------------------------------------------------
void BuildTrigTables();
