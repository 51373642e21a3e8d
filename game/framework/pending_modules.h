#pragma once
// Stand-ins for game modules that arrive with later changes: each has the name and the call
// shape the boot and main callbacks use, and does nothing. A module that lands deletes its
// entries here and in pending_modules.cpp, and the callbacks include its own header instead.
#include "engine/core/engine_api.h"

#include <cstdint>

