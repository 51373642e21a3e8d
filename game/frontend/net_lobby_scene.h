#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Scenes 4 and 5, the network lobby: two text screens over the game's network session, drawn
// with a system font straight into the back buffer. The host screen starts the session as the
// lobby's host with its sender thread and answers the clients every frame; the client screen
// starts it as a client from "save\NetSetting.txt" and sends its own record every frame. Both
// list what the session knows. No scene change leads here and neither screen ends by itself.

inline constexpr uint8_t kLobbyRunning = 0;
inline constexpr uint8_t kLobbyDone = 3; // the release phase, which nothing reaches

inline constexpr uint32_t kLobbyPanel = 0xFF404080;
inline constexpr int32_t kLobbyFontSize = 12;
inline constexpr int32_t kLobbyLineStep = 15;
inline constexpr int32_t kLobbyBlockGap = 40;
inline constexpr int32_t kLobbyLogLines = 10;

// The port the host screen opens; 0 takes a free one (the whole-game tests, which must not
// depend on the lobby's fixed port being free).
extern int32_t NetLobbyHostPort;

int32_t RunNetHostScene();
int32_t RunNetClientScene();

// A text field of a received or local record as the screen shows it: up to its terminator or
// the end of the field, never half a Shift-JIS character.
std::string LobbyFieldText(std::string_view field);
