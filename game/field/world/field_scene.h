#pragma once
#include <cstdint>

#include "game/field/interface/field_sub_state.h"

// The field scene (scene 9): the party plays a stage. FieldScene is its run function; set-up runs
// as sub-state 0 inside it, and returns -1 while the field goes on, 0 for the title or 2 for the
// stage select.
int32_t FieldScene();
