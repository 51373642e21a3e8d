#pragma once
// Key presses for an unattended headless run, read from TESSALY_HEADLESS_KEYS (set by CI and
// tests, never by a player): "frame:key[,frame:key...]", a refresh number counted from 1 and a
// keyboard scan code, decimal or 0x hex. Each key is held for two refreshes, long enough for the
// game to see it go down, so a bounded run can step through the opening into the title.
#include "platform/input/input.h"

#include <optional>
#include <string_view>
#include <vector>

namespace plat::input {

// The script the text asks for; nullopt when the text is malformed (nothing is pressed then).
std::optional<std::vector<ScriptStep>> parse_key_presses(std::string_view text);

// Queues the presses of TESSALY_HEADLESS_KEYS once per process, for the scripted backend only.
void queue_environment_key_presses();

} // namespace plat::input
