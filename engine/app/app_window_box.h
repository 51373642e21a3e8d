#pragma once
#include "platform/os/os.h"

#include <optional>
#include <string_view>

// The message box shown in the program's own window while it is up (plat::os::set_window_box):
// drawn over the frame on the screen with the engine's Japanese face, answered in a modal loop
// of paced frames with Enter, Space, Escape, Y, N and the arrows, the sticks, and the game's own
// OK and cancel (AppSetBoxKeys); for its first half second it takes no press, and a key already
// down when it opened must be let go and pressed again. A box opened on No takes Yes only from a
// key no player plays with (AppSetBoxPlayedKeys): never from a controller or the game's OK. `lit` is the button it
// opens on. Nothing when it can't be shown now (no device, no window, no Japanese face, a box already open): the caller
// falls back to the system box.
std::optional<plat::os::BoxAnswer> AppShowBoxInWindow(
    std::string_view text, std::string_view caption, plat::os::BoxButtons buttons, plat::os::BoxAnswer lit);
