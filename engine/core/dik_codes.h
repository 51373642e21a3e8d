#pragma once
#include "platform/input/dik_codes.h"

// The engine's key numbers are DirectInput scan codes, and code everywhere names them DIK_*.
using namespace plat::input::dik;
