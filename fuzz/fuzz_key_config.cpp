// "key.cfg" is a file a player can edit or damage: any bytes must give either the identity table
// untouched or a table whose every entry is a valid button, and names must stay in their table.

#include "fuzz/fuzz_entry.h"
#include "game/framework/key_config_table.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    KeyConfigTable table;
    const bool loaded = ParseKeyConfig(std::span<const unsigned char>(data, size), table);
    for (const auto& pad : table.entry)
        for (uint32_t v : pad)
            if (v < 1 || v > kKeyConfigSlots)
                std::abort();
    if (!loaded && table.entry != KeyConfigTable {}.entry)
        std::abort();
    KeyConfig = table;
    for (uint32_t pad = 0; pad < kKeyConfigPads; ++pad)
        for (uint32_t slot = 0; slot < kKeyConfigSlots; ++slot)
            if (GetKeyName(pad, slot) == nullptr)
                std::abort();
    return 0;
}
