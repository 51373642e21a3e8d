#pragma once
#include <cstdint>
#include <string_view>

#include "platform/audio/ogg_dec.h"

// The decoder library as the engine binds it: five entry points found by name, the way a sound
// module finds the functions of a library it loads at start. The library lives in this process;
// opening it only fails when the decoder is turned off (set_oggdec_enabled).
//
// OggDec_Initialize must come first and OggDec_Uninitialize last; instances are made between and
// released (deleted) by the caller before the library is uninitialised.

// Starts the library on the mixer its instances play on (null: the shared mixer). The window is
// accepted for the caller's sake. True once started (a second call changes nothing).
bool OggDec_Initialize(void* window, plat::audio::Mixer* mixer, uint32_t, uint32_t);
void OggDec_Uninitialize();
// An instance playing size bytes at offset of the file at path (a Windows-style name is resolved
// as every file name is). Null, with the last error set, when the library is not started, the file
// cannot be opened, the region does not lie inside it or its data cannot be decoded.
plat::audio::OggDecInstance* OggDec_CreateInstanceFromFileEx(
    const char* path, uint32_t offset, uint32_t size, uint32_t flags);
plat::audio::OggDecInstance* OggDec_CreateInstanceFromMemory(const void* data, uint32_t size, uint32_t flags);
// Copies the last error into a 512-byte buffer: at most 511 bytes and a terminator.
void OggDec_GetLastError(char* buffer);

inline constexpr size_t kOggDecErrorSize = 512;

namespace plat::audio {

// Any entry point, cast back to its own type by whoever bound it.
using OggDecProc = void (*)();

// A handle of the opened library; null when the decoder is turned off. The path names the library
// file the engine asks for and is not otherwise used.
const void* oggdec_open(const char* path);
// The entry point of that name, or null when the library has none (or hides it).
OggDecProc oggdec_find(const void* library, std::string_view name);

// For tests: make the library answer as if it had no entry point of that name (empty: none hidden).
void oggdec_hide_entry(std::string_view name);

} // namespace plat::audio
