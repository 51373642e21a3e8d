/*
 * Decides whether a session bus can be found and, only when it cannot, puts a bus address in the
 * environment before video starts.
 */
#include "platform/window/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace plat::window {

bool session_bus_findable(const char* address, const char* runtime_dir, bool (*exists)(std::string_view path))
{
    // Any address that is set counts, even an empty one.
    if (address)
        return true;
    if (!runtime_dir || !*runtime_dir)
        return false;
    return exists(std::string(runtime_dir) + "/bus");
}

void keep_session_bus_from_starting()
{
    const auto socket_exists = [](std::string_view path) {
        struct stat st { };
        return ::stat(std::string(path).c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    };
    // Only reached when getenv found no address, so the setenv call never overwrites one.
    if (!session_bus_findable(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"), socket_exists))
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

} // namespace plat::window
