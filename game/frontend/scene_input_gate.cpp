/*
 * Front-end scenes read pads only while the option overlay's flag is zero.
 */
#include "game/frontend/scene_input_gate.h"

#include "game/framework/scene_globals.h"

bool SceneReadsInput() { return OptionOverlayHoldsInput == 0; }
