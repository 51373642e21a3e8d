#include "platform/window/session_bus.h"

#include <gtest/gtest.h>

namespace {

bool only_run_user_bus(std::string_view path) { return path == "/run/user/1000/bus"; }

// The start leaves the bus library to itself wherever it would find a bus, and only then.
TEST(SessionBus, FindableFromTheAddressOrTheRuntimeFolderSocket)
{
    const struct {
        const char* address;
        const char* runtime_dir;
        bool findable;
    } cases[] = {
        { "unix:path=/run/user/1000/bus", nullptr, true },
        { "", nullptr, true }, // the player's own setting, whatever it says
        { nullptr, "/run/user/1000", true },
        { nullptr, "/run/user/0", false },
        { nullptr, "", false },
        { nullptr, nullptr, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::string(c.address ? c.address : "(unset)") + " " + (c.runtime_dir ? c.runtime_dir : "(unset)"));
        EXPECT_EQ(plat::window::session_bus_findable(c.address, c.runtime_dir, only_run_user_bus), c.findable);
    }
}

} // namespace
