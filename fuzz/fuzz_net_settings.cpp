// "save\NetSetting.txt" is written by hand: whatever it holds, the settings keep their texts
// within their limits and whole characters, and a port is a port or the file is refused.

#include "fuzz/fuzz_entry.h"
#include "game/frontend/net_packets.h"
#include "game/frontend/net_settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NetSettings settings;
    settings.hostIp = "untouched";
    std::string why;
    if (!ParseNetSettings(text, settings, why)) {
        if (why.empty() || settings.hostIp != "untouched")
            std::abort();
        return 0;
    }
    if (settings.hostIp.size() > kNetSettingHostLimit || settings.playerName.size() > kNetSettingNameLimit)
        std::abort();
    // Cut on a character boundary: cutting again changes nothing.
    if (SjisCutLength(settings.hostIp, kNetSettingHostLimit) != settings.hostIp.size()
        || SjisCutLength(settings.playerName, kNetSettingNameLimit) != settings.playerName.size())
        std::abort();
    for (const int32_t port : { settings.destinationPort, settings.ownPort })
        if (port < 0 || port > 65535)
            std::abort();
    return 0;
}
