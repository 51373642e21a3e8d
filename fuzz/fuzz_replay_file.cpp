// Replay files are text a person writes by hand: any bytes must give either a clear error or a
// replay whose frames lie within the limits, and whose written form reads back to the same text.

#include "fuzz/fuzz_entry.h"
#include "tests/support/replay_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const scenario::ReplayParse parse = scenario::ParseReplay(text);
    if (!parse.replay) {
        if (parse.error.empty())
            std::abort();
        return 0;
    }
    const scenario::Replay& replay = *parse.replay;
    if (replay.frame_limit < 1 || replay.frame_limit > scenario::kReplayMaxFrame)
        std::abort();
    for (const auto& hold : replay.holds) {
        if (hold.first < 1 || (hold.last != scenario::kReplayOpen && hold.last > scenario::kReplayMaxFrame))
            std::abort();
    }
    for (const auto& pad : replay.pads) {
        if (pad.index < 0 || pad.index >= replay.controllers)
            std::abort();
    }
    const std::string written = scenario::FormatReplay(replay);
    const scenario::ReplayParse again = scenario::ParseReplay(written);
    if (!again.replay || scenario::FormatReplay(*again.replay) != written)
        std::abort();
    return 0;
}
