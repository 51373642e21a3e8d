#include "platform/os/os.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace plat::os {
namespace {

    std::mutex temp_mutex;
    std::string temp_dir;

} // namespace

std::string private_temp_dir()
{
    std::lock_guard lock(temp_mutex);
    if (!temp_dir.empty())
        return temp_dir;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (base && *base ? std::string(base) : std::string("/tmp")) + "/tessaly-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700, so other users can't read or plant files in it.
    if (mkdtemp(buffer.data()) == nullptr) {
        std::perror("tessaly: cannot make a temporary folder");
        return {};
    }
    temp_dir = buffer.data();
    return temp_dir;
}

void remove_private_temp_dir()
{
    std::lock_guard lock(temp_mutex);
    if (temp_dir.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(temp_dir, error);
    temp_dir.clear();
}

} // namespace plat::os
