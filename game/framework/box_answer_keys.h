#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/app/engine_api.h"

// The players' OK and cancel as the key table has them (slot 1 and slot 2 of pads 0-3): the
// keyboard keys and controller bits behind them. A message box shown in the window takes them
// as it takes Enter and Escape, since a player reads "[Z]決定" on the screen and presses Z.
struct BoxKeyList {
    std::array<AppBoxKey, APP_BOX_KEYS_MAX> keys {};
    uint32_t count = 0;

    void Add(AppBoxKey key)
    {
        if (count < keys.size())
            keys[count++] = key;
    }
    std::span<const AppBoxKey> View() const { return std::span(keys).first(count); }
};
struct BoxKeyLists {
    BoxKeyList ok, cancel;
    // Every keyboard key a player's pad reads, directions and buttons of all pads: presses
    // meant for the game, which may answer a box's No but never a Yes that can't be taken back.
    std::vector<uint32_t> played;
};
BoxKeyLists PlayersBoxKeys();

// Hands them to the engine. Called every frame, so the box follows the key table while the key
// configuration rearranges it.
void HandBoxKeysToEngine();
