#pragma once
#include <string>
#include <string_view>

// The game names its files the Windows way: '\' or '/', any letter case, doubled separators
// ("resource\BMP\x.png", "Save/", "SAVE\Char01.sav"). resolve() turns such a name into the path
// of the file that is really there, so every spelling of one folder ends in that one folder.
namespace plat::paths {

// Relative names stay relative to the current folder; names starting with '/' stay absolute.
// Each part matches exactly, else ignoring ASCII letter case. When a part doesn't exist, the rest
// is kept as written, so a new file or folder is made beside the ones that do exist.
std::string resolve(std::string_view name);

// Folder listings are cached and re-read when a folder's modification time changes; call this
// after the game creates or removes folders itself to be sure.
void forget_cache();

} // namespace plat::paths
