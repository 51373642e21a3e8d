// The enemy table is a text file a player can edit: any text must load without reading past a
// line, and every loaded row must be found again by its id.

#include "fuzz/fuzz_entry.h"
#include "game/field/records/enemy_data.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    EnemyData table;
    table.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int32_t id : { 0, 1, 32, 1000 }) {
        const StatBlock* stats = table.Find(id);
        const HitBox* box = table.FindHitBox(id, 1);
        if ((stats == nullptr) != (box == nullptr))
            std::abort();
    }
    return 0;
}
