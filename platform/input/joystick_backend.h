#pragma once

// Shared between the pieces of plat::input; not for other modules.
namespace plat::input::detail {

void clear_scripted_joysticks();

} // namespace plat::input::detail
