#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// "save\NetSetting.txt": the host's address (or name), the port to send to, the own port and the
// player's name, whitespace-separated in that order. A player writes it by hand, so anything may
// be in it.
struct NetSettings {
    std::string hostIp; // address text or a host name
    int32_t destinationPort = 0;
    int32_t ownPort = 0; // 0 binds a free port
    std::string playerName;
};

inline constexpr size_t kNetSettingHostLimit = 199;
inline constexpr size_t kNetSettingNameLimit = 99;

// A port as the file or a caller writes it: decimal 0..65535 and nothing else.
bool ParseNetPort(const std::string& text, int32_t& port);

// The four values of the file's text. Missing values stay empty or 0; the texts are cut to their
// limits on a character boundary. False, with the reason, for a port that is no port; out is then
// untouched.
bool ParseNetSettings(std::string_view text, NetSettings& out, std::string& why);
