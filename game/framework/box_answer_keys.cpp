#include "game/framework/box_answer_keys.h"

#include "game/framework/game_input.h"
#include "game/framework/key_config_table.h"

namespace {

constexpr uint32_t kPlayerPads = 4;

void AddKeysOf(const Pad& pad, uint32_t bit, BoxKeyList& into)
{
    for (const KeyMapping& key : pad.GetKeyMappings()) {
        if (key.bit == bit)
            into.Add({ APP_BOX_KEYBOARD, key.key });
    }
    for (const JoyMapping& joy : pad.GetJoyMappings()) {
        if (joy.bit == bit)
            into.Add({ joy.controller, joy.logicalBit });
    }
}

} // namespace

BoxKeyLists PlayersBoxKeys()
{
    BoxKeyLists lists;
    for (uint32_t p = 0; p < kPlayerPads; ++p) {
        const Pad* pad = GetGameInput()->GetPad(p);
        if (pad == nullptr)
            continue;
        const uint32_t ok = KeyConfig.entry[p][0];
        const uint32_t cancel = KeyConfig.entry[p][1];
        // The loader keeps entries within 1..10; a table set in memory is checked all the same.
        if (ok >= 1 && ok <= kKeyConfigSlots)
            AddKeysOf(*pad, PadButton(ok), lists.ok);
        if (cancel >= 1 && cancel <= kKeyConfigSlots)
            AddKeysOf(*pad, PadButton(cancel), lists.cancel);
    }
    return lists;
}

void HandBoxKeysToEngine()
{
    const BoxKeyLists lists = PlayersBoxKeys();
    AppSetBoxKeys(lists.ok.keys.data(), lists.ok.count, lists.cancel.keys.data(), lists.cancel.count);
}
