#pragma once

#include <span>
#include <string>

// Writes bytes as the whole of the file at path without ever leaving half a file there: they go to
// path + ".tmp" first, which is renamed over path only once written, flushed and closed. On any
// failure the temporary file is removed, path keeps what it held and the result is false. Logs
// nothing: each caller reports the failure in its own words.
bool ReplaceFileWhole(const std::string& path, std::span<const unsigned char> bytes);
