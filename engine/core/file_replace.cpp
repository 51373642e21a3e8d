#include "engine/core/file_replace.h"

#include "platform/os/handles.h"

#include <cstdio>

bool ReplaceFileWhole(const std::string& path, std::span<const unsigned char> bytes)
{
    const std::string temporary = path + ".tmp";
    plat::os::UniqueFile file(std::fopen(temporary.c_str(), "wb"));
    if (!file)
        return false;
    // No bytes may come with no buffer at all, which fwrite must not be handed.
    const bool written = (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size())
        && std::fflush(file.get()) == 0;
    const bool closed = plat::os::close_file(file);
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
