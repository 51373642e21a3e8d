#pragma once

namespace scenario {

// Puts the game's own globals back to their state at program start, so one test program can run
// several scenarios (the real program runs the game once). The engine's stop already freed the
// textures and sounds those globals point at: their handles are dropped here, never released.
// Every piece of game state that outlives a run belongs in here as it lands.
void ResetGameState();

} // namespace scenario
