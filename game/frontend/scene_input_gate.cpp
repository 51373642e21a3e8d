#include "game/frontend/scene_input_gate.h"

#include "game/framework/option_overlay.h"

bool SceneReadsInput() { return GetOptionOverlay().state == OptionOverlay::kClosed; }
