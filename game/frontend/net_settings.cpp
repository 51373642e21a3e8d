/*
 * Turns the hand-written settings text into NetSettings: up to four whitespace-separated tokens,
 * with host and name cut on a character boundary and both ports checked as decimal 0..65535.
 */
#include "game/frontend/net_settings.h"

#include "game/frontend/net_packets.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>

bool ParseNetPort(const std::string& text, int32_t& port)
{
    // Cleared so that an ERANGE left over from an earlier call can't fail this parse.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Refuses text with no digits, trailing text such as "12x", and values out of range, so "-2"
    // and "70000" both fail.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < 0 || value > 65535)
        return false;
    port = static_cast<int32_t>(value);
    return true;
}

bool ParseNetSettings(std::string_view text, NetSettings& out, std::string& why)
{
    std::array<std::string, 4> values;
    size_t at = 0;
    for (std::string& value : values) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        const size_t start = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        value.assign(text.substr(start, at - start));
    }
    NetSettings settings;
    settings.hostIp = values[0].substr(0, SjisCutLength(values[0], kNetSettingHostLimit));
    settings.playerName = values[3].substr(0, SjisCutLength(values[3], kNetSettingNameLimit));
    for (int i = 1; i <= 2; ++i) {
        int32_t& port = i == 1 ? settings.destinationPort : settings.ownPort;
        // An empty token means a missing value and leaves the port at 0.
        if (!values[i].empty() && !ParseNetPort(values[i], port)) {
            why = "port " + values[i] + " is not 0..65535";
            return false;
        }
    }
    out = settings;
    return true;
}
