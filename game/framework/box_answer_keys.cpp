/*
 * Builds the inputs that answer a message box from the pads' mappings: OK and cancel come from
 * key-table slots 1 and 2 of pads 0-3, and the played list holds every keyboard key any pad reads.
 * PlayersBoxKeys does the collecting, and HandBoxKeysToEngine passes the three lists to the engine
 * as arrays and counts.
 */
#include "game/framework/box_answer_keys.h"

#include "game/framework/game_input.h"
#include "game/framework/key_config_table.h"

#include <algorithm>

namespace {

constexpr uint32_t kPlayerPads = 4;

// Keyboard mappings become APP_BOX_KEYBOARD entries carrying the key code; joystick mappings keep
// their controller and logical bit. BoxKeyList::Add drops entries once APP_BOX_KEYS_MAX is
// reached.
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

// Only keyboard keys count, each once, in order of first appearance.
void AddPlayedKeysOf(const Pad& pad, std::vector<uint32_t>& into)
{
    for (const KeyMapping& key : pad.GetKeyMappings())
        if (std::find(into.begin(), into.end(), key.key) == into.end())
            into.push_back(key.key);
}

} // namespace

BoxKeyLists PlayersBoxKeys()
{
    BoxKeyLists lists;
    GameInput* input = GetGameInput();
    for (uint32_t p = 0; p < input->GetPadCount(); ++p)
        AddPlayedKeysOf(*input->GetPad(p), lists.played);
    // Only the first four pads carry key-table rows; pads the input does not have are passed over.
    for (uint32_t p = 0; p < kPlayerPads; ++p) {
        const Pad* pad = input->GetPad(p);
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
    AppSetBoxPlayedKeys(lists.played.data(), static_cast<uint32_t>(lists.played.size()));
}
