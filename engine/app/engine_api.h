#pragma once
#include "engine/core/dik_codes.h"
#include "engine/core/host_info.h"
#include "engine/core/mouse_data.h"

#include <cstdint>

// The engine's public function list: everything the game may call. Each entry passes its
// arguments on to the engine module of the same name. Strings are Shift-JIS.

#if defined(__GNUC__)
#define TESSALY_PRINTF(format_index, first_arg) __attribute__((format(printf, format_index, first_arg)))
#else
#define TESSALY_PRINTF(format_index, first_arg)
#endif

// ---- Application --------------------------------------------------------------------------
// Module-enable bits of AppSetUseOption.
inline constexpr uint32_t APP_USE_INPUT = 1;
inline constexpr uint32_t APP_USE_SOUND = 2;
inline constexpr uint32_t APP_USE_MUSIC = 4;
inline constexpr uint32_t APP_USE_MEDIA = 8;

// Message-box types and answers (the Windows values).
inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_YESNO = 0x04;
inline constexpr uint32_t MB_ICONHAND = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_DEFBUTTON2 = 0x100; // a Yes/No box opens on No
inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;

// Window messages and keys the game's hook looks at.
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t VK_ESCAPE = 0x1B;

bool AppStart();
int32_t AppMsgBox(uint32_t type, const char* caption, const char* format, ...) TESSALY_PRINTF(3, 4);
bool AppMsgBoxYesNo(const char* caption, const char* format, ...) TESSALY_PRINTF(2, 3);
bool AppMessageLoop(bool noSleep);
void AppSetUseOption(uint32_t bits);
void AppSetApplicationName(const char* name);
void AppSetScreenInfo(int32_t width, int32_t height, bool windowed);
void AppEnableCursor();
void AppEnableFpsTitle();
void AppExit();
void AppSetFrameRate(uint32_t fps);
void AppSetLogFile(const char* name, const char* ext);

// A key or a controller bit that answers a message box shown in the window, besides Enter, Space
// and Escape: the game's own OK and cancel, which the player sees on its screens.
inline constexpr uint32_t APP_BOX_KEYBOARD = 0xFFFFFFFF; // AppBoxKey::record of a keyboard key
inline constexpr uint32_t APP_BOX_KEYS_MAX = 32; // per list; keys beyond it are left out
struct AppBoxKey {
    uint32_t record; // a controller's record (ZoroInput), or APP_BOX_KEYBOARD
    uint32_t code; // the key's scan code, or the controller's logical bit
};
// The lists replace those given before; either may be empty.
void AppSetBoxKeys(const AppBoxKey* ok, uint32_t okCount, const AppBoxKey* cancel, uint32_t cancelCount);
// The keyboard keys (scan codes) any player plays with, directions and buttons alike. A box that
// opens on No asks something whose Yes can't be taken back; a press meant for the game may answer
// it No but never Yes, so these keys, the game's OK and every controller leave Yes to the keys
// nobody plays with (Enter, Space). The list replaces the one given before.
void AppSetBoxPlayedKeys(const uint32_t* keys, uint32_t count);

// ---- ZoroInput ----------------------------------------------------------------------------
void ZoroInput_GetMouseData(MouseData* out);
bool ZoroInput_IsKeyHold(uint32_t key);
bool ZoroInput_IsKeyPush(uint32_t key);
void ZoroInput_SetJoystickParameter(
    uint32_t records, bool keyboardAsJoystick, uint32_t repeatDelay, uint32_t repeatInterval);
void ZoroInput_SetJoystickButton(uint32_t record, uint32_t bit, uint32_t button);
bool ZoroInput_GetJoystickState(uint32_t record, uint32_t word, uint32_t bit);

// ---- Zoro3D -------------------------------------------------------------------------------
inline constexpr uint32_t D3DRS_ZENABLE = 7;
inline constexpr uint32_t D3DRS_ZWRITEENABLE = 14;
inline constexpr uint32_t D3DRS_CULLMODE = 22;
inline constexpr uint32_t D3DCULL_NONE = 1;

void Zoro3D_EnableVSync();
void Zoro3D_SetRenderState(uint32_t state, uint32_t value);
void Zoro3D_SetBlendingType(uint32_t type);
void Zoro3D_SetAlphaTestEnable(bool enable);
bool Zoro3D_BeginScene();
void Zoro3D_EndScene();
void Zoro3D_Refresh(void* window);

// ---- File system --------------------------------------------------------------------------
void FileSetRootPath(const char* path);
void FileSetPackFile(uint32_t slot, const char* folder, const char* packFile);

// ---- Sound, media and music (handles: 0xFFFFFFFF is none) ------------------------------------
uint32_t ZoroSound_CreateFromFile(const char* name, uint32_t decoderFlags, bool useDecoder);
void ZoroSound_Release(uint32_t handle);
void ZoroSound_Play(uint32_t handle, bool loop, uint32_t arg);
void ZoroSound_Stop(uint32_t handle);
bool ZoroSound_IsPlay(uint32_t handle);
void ZoroSound_SetVolume(uint32_t handle, float percent);

uint32_t ZoroMedia_CreateFromAudio(const char* name);
void ZoroMedia_Release(uint32_t handle);
void ZoroMedia_Play(uint32_t handle, bool loop);
void ZoroMedia_Stop(uint32_t handle);
bool ZoroMedia_IsPlay(uint32_t handle);
void ZoroMedia_SetVolume(uint32_t handle, float percent);

uint32_t ZoroMusic_CreateFromMidi(const char* name, uint32_t audioPathType);
void ZoroMusic_Release(uint32_t handle);
void ZoroMusic_Play(uint32_t handle, uint32_t repeats);
void ZoroMusic_Stop(uint32_t handle);
bool ZoroMusic_IsPlay(uint32_t handle, int32_t* position, uint32_t* repeatsLeft);
void ZoroMusic_SetVolume(uint32_t handle, float percent);

// ---- 2D lines and font sprites --------------------------------------------------------------
class CLine2D;
class CFontSprite2D;

void Line2DClear(CLine2D* line);
void Line2DFlush(CLine2D* line);
void Line2DRender(CLine2D* line);
void FontSprite2DRelease(CFontSprite2D* font);
void FontSprite2DClear(CFontSprite2D* font, int32_t spacing);
void FontSprite2DFlush(CFontSprite2D* font);
void FontSprite2DRender(CFontSprite2D* font);

// ---- Sockets ------------------------------------------------------------------------------
// Host lookups (a dotted address by address, anything else by name) and the engine's list of
// accepted connections. hostName buffers hold 256 bytes, addresses 64, the local name 260.
bool SocketGetHostInfo(const char* host, HostInfo* out);
void SocketGetHostName(char* out);
uint32_t SocketGetConnectionCount();
void SocketGetConnectionInfo(uint32_t index, char* hostName, char* address);

// ---- System fonts ---------------------------------------------------------------------------
class CFont;

CFont* FontCreate(const char* face, uint32_t size, bool italic, bool bold);
void FontPush(CFont* font, bool updateTarget);
void FontPop();
// Formats once into 1024 bytes and draws the result with the current font; its width, 0 without one.
int32_t FontDrawText(int32_t x, int32_t y, uint32_t colour, const char* format, ...) TESSALY_PRINTF(4, 5);
