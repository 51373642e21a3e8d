// Message scripts are text files of the game's data: any bytes must give pages whose lines are
// terminated inside their buffers, whose codes are in their tables, and never a crash.

#include "fuzz/fuzz_entry.h"
#include "game/field/interface/message_script.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<std::unique_ptr<MessagePage>> pages;
    ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), pages, "fuzz");
    for (const auto& page : pages) {
        if (page == nullptr)
            std::abort();
        for (const auto& line : page->text) {
            if (std::memchr(line.data(), '\0', line.size()) == nullptr)
                std::abort();
        }
        if (page->background < -1 || page->background > 7 || page->sound < -1 || page->sound > 9)
            std::abort();
        if (page->choices < 0 || page->choices > MessagePage::kLines)
            std::abort();
        if (page->speaker < -1 || page->speaker / 16 > 10)
            std::abort();
    }
    return 0;
}
