#pragma once
#include <cstddef>
#include <cstdint>

// The two text tables the engine logs with: device results in Japanese and format names.

// Result codes of the device and the image and mesh helpers.
namespace zoro::res {
inline constexpr uint32_t ok = 0x00000000;
inline constexpr uint32_t driver_internal_error = 0x88760827;
inline constexpr uint32_t device_lost = 0x88760868;
inline constexpr uint32_t device_not_reset = 0x88760869;
inline constexpr uint32_t not_available = 0x8876086A;
inline constexpr uint32_t invalid_call = 0x8876086C;
inline constexpr uint32_t fail = 0x80004005;
} // namespace zoro::res

// The text of a result straight from the table ("未知のエラー。" for an unlisted code).
const char* Zoro3D_ErrorText(uint32_t result);

// The text copied into a static buffer that the next call overwrites.
const char* Zoro3D_GetError(uint32_t result);

// The name of a format without its prefix ("A8R8G8B8"), "UNKNOWN" for 0 and for any value that
// has no name, in a static buffer that the next call overwrites. When out is set the name is also
// copied there (14 bytes hold the longest name with its terminator).
inline constexpr size_t kFormatNameSize = 14;
const char* Zoro3D_GetFormatName(uint32_t format, char* out = nullptr, size_t outSize = kFormatNameSize);
