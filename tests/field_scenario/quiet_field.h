#pragma once
#include <cstdint>

#include "game/field/actors/spawn_queue.h"
#include "tests/support/scenario.h"

// Stage 1's first field is full of hares, so that its quest can be finished near the start. The
// runs that check what a player's own keys do clear them away as the field opens, so that no
// blow or push from an enemy moves the player. The field opens a few frames after the party is
// set up, so the clearing runs over the first frames after `from`.
inline void KeepTheFieldQuiet(scenario::Script& script, uint64_t from)
{
    for (uint64_t frame = from; frame < from + 10; ++frame)
        script.on_frame(frame, [](const scenario::FrameView&) { ClearEnemies(); });
}
