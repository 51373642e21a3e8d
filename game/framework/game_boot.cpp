/*
 * Sets the engine's log, window, frame rate, input and pack-file options and builds the trig
 * tables. It then creates the three game singletons and gives the sound manager its volumes,
 * returning true.
 */
#include "game/framework/game_callbacks.h"

#include "platform/os/os.h"

std::unique_ptr<DrawListSet> g_drawListSet;
std::unique_ptr<TextureCache> g_textureCache;
std::unique_ptr<SoundManager> g_soundManager;

bool GameBoot()
{
    AppSetLogFile("system_log", "html");
    AppSetApplicationName("Tessaly Ver1.01\t");
    Zoro3D_EnableVSync();
    AppSetScreenInfo(static_cast<int32_t>(640 * kWindowScale), static_cast<int32_t>(480 * kWindowScale), true);
    AppSetFrameRate(60);
    AppSetUseOption(APP_USE_INPUT | APP_USE_SOUND | APP_USE_MUSIC | APP_USE_MEDIA);
    AppEnableCursor();

    // Slot 0 is searched first: files in ResourceData2.bin win over those in ResourceData.bin.
    FileSetPackFile(0, "", "ResourceData2.bin");
    FileSetPackFile(1, "", "ResourceData.bin");
    FileSetRootPath("");

    BuildTrigTables();

    g_drawListSet = std::make_unique<DrawListSet>();
    g_textureCache = std::make_unique<TextureCache>();
    g_soundManager = std::make_unique<SoundManager>();
    // The volumes can only be set after the sound manager has been made just above.
    g_soundManager->SetBgmVolume(70.0f);
    g_soundManager->SetSeVolume(100.0f);

    plat::os::request_high_priority();
    return true;
}
