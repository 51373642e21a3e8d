#pragma once
#include <cstdint>

// Writes the Japanese text of a Windows socket error number into out (at most 1024 bytes with
// the terminator). Numbers without a text leave out as it was, so callers clear it first.
void GetWinsockErrorText(int32_t code, char* out);
