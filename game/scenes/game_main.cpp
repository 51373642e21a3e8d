#include "game/scenes/game_entry.h"

#include "game/field/interface/result_screen.h"
#include "game/framework/box_answer_keys.h"
#include "game/framework/game_callbacks.h"
#include "game/framework/window_config.h"
#include "game/frontend/net_session.h"
#include "game/scenes/option_overlay.h"

namespace {

// Everything drawn in a frame: the scene between the two draw lists, then the text and lines
// on top of it.
void DrawFrame()
{
    Zoro3D_SetRenderState(D3DRS_ZWRITEENABLE, 0);
    g_drawListSet->DrawPre();
    GetWindowConfig().UpdateScene();
    g_drawListSet->DrawPost();
    FontSprite2DFlush(TextWriter::smallFont);
    FontSprite2DFlush(TextWriter::largeFont);
    FontSprite2DRender(TextWriter::smallFont);
    FontSprite2DRender(TextWriter::largeFont);
    Line2DFlush(TextWriter::lineList);
    Line2DRender(TextWriter::lineList);
    Zoro3D_EndScene();
}

} // namespace

void GameRunFrame()
{
    Zoro3D_Refresh(nullptr);
    FontSprite2DClear(TextWriter::smallFont, 0);
    FontSprite2DClear(TextWriter::largeFont, 0);
    Line2DClear(TextWriter::lineList);
    GetGameInput()->Update();
    HandBoxKeysToEngine();
    PreviousMouse = CurrentMouse;
    ZoroInput_GetMouseData(&CurrentMouse);
    g_soundManager->Update();
    // A lost device can't begin a scene: the frame then keeps input and sound going only.
    if (Zoro3D_BeginScene())
        DrawFrame();
}

void GameMain(int, char**)
{
    if (!AppStart())
        return;

    SetUpGameInput();
    GetWindowConfig().LoadGameData();
    TextWriter::Init();

    Zoro3D_SetAlphaTestEnable(true);
    Zoro3D_SetBlendingType(1);
    Zoro3D_SetRenderState(D3DRS_ZENABLE, 1);
    Zoro3D_SetRenderState(D3DRS_ZWRITEENABLE, 1);
    Zoro3D_SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    while (AppMessageLoop(false))
        GameRunFrame();

    // The lobby's sender thread ends with the loop, not with the program.
    GetNetSession().Stop();
    // However the loop ended (closing the window skips the title's quit), the result screen gives
    // its texture references back while the engine that owns the textures still runs.
    DeleteResultScreen();
    // The game's pictures likewise: images that share a picture hold a reference each, and the
    // engine's stop gives back only one.
    CellImage::ReleaseAllTextures();

    GetOptionOverlay().Shutdown();
    g_soundManager.reset();
    g_textureCache.reset();
    g_drawListSet.reset();
}
