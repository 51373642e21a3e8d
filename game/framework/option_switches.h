#pragma once
#include <cstdint>

#include "game/framework/option_file.h"

// The gameplay reads the option overlay's switches, and whether the overlay is open, through
// here: the overlay sits above every scene, so it hands its record and state down when the game
// starts rather than being seen from below. Until it has, the defaults hold and it counts as
// closed.
void PublishOptionOverlay(const OptinoData* options, const uint32_t* state);
// The switches and volumes the gameplay reads.
const OptinoData& GetOptinoData();
bool OptionOverlayClosed();
