/*
 * Reports the executable's folder and the current folder, changes the current folder, asks for a
 * higher scheduling priority, and keeps a process-wide headless switch. The switch is one atomic
 * seeded from TESSALY_HEADLESS on first use, and set_headless overrides it from then on.
 */
#include "platform/os/os.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace plat::os {
namespace {

    std::atomic<bool>& headless_flag()
    {
        // Initialised once, thread-safely, on first call; only the exact value "1" turns headless
        // on.
        static std::atomic<bool> flag { [] {
            const char* value = std::getenv("TESSALY_HEADLESS");
            return value && std::strcmp(value, "1") == 0;
        }() };
        return flag;
    }

} // namespace

std::string executable_dir()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable /proc link the current folder stands in.
    if (error || !exe.has_parent_path())
        return current_dir();
    std::string dir = exe.parent_path().string();
    return dir.empty() ? std::string("/") : dir;
}

std::string current_dir()
{
    std::error_code error;
    std::filesystem::path dir = std::filesystem::current_path(error);
    return error ? std::string(".") : dir.string();
}

bool set_current_dir(const std::string& dir) { return !dir.empty() && chdir(dir.c_str()) == 0; }

// Asks for a nice value of -5, falls back to -1 if refused, and ignores any failure.
void request_high_priority()
{
    // Raising priority needs privileges most users lack; the game runs the same without it.
    if (setpriority(PRIO_PROCESS, 0, -5) != 0)
        setpriority(PRIO_PROCESS, 0, -1);
}

bool headless() { return headless_flag(); }

void set_headless(bool on) { headless_flag() = on; }

} // namespace plat::os
