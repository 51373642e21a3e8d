#pragma once

#include <span>
#include <string>

namespace plat::os {

// What became of a whole-file replace: error is the errno of the step that failed, 0 when the
// new bytes are in place.
struct ReplaceResult {
    int error = 0;
    explicit operator bool() const { return error == 0; }
};

// Writes bytes as the whole of the file at path without ever leaving half a file or an empty one
// there, even across a crash or a power loss: they go to path + ".tmp", which is made afresh
// (a stale one is removed, and a link there is replaced, never followed), written, synced to the
// disk and only then renamed over path; the folder is synced after the rename. On any failure
// the temporary file is removed and path keeps what it held. Every file the program writes for
// the player (saves, key table, option file, screenshots) goes through here. Logs nothing: each
// caller reports the failure in its own words.
[[nodiscard]] ReplaceResult replace_file_whole(const std::string& path, std::span<const unsigned char> bytes);

} // namespace plat::os
