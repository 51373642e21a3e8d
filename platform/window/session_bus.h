#pragma once
#include <string_view>

// The desktop's session message bus, which SDL's video start asks for (input methods, keeping the
// screen saver off). With no bus to find, the bus library starts one of its own by forking a
// helper and waiting for it: a process on a fresh bus that no input method or screen saver
// listens to, and, for us, a fork of a process holding every loaded resource, whose copied page
// tables and copy-on-write faults land on the start-up.
namespace plat::window {

// True when the bus library would find a running session bus: an address in the environment
// (set even if empty, that is the player's word), or the per-user bus socket in the runtime folder.
bool session_bus_findable(const char* address, const char* runtime_dir, bool (*exists)(std::string_view path));

// Before the video start: with no session bus to find, names an address the library refuses
// at once, so that it does not start a bus of its own.
void keep_session_bus_from_starting();

} // namespace plat::window
