/*
 * Checks that UniqueFd closes a descriptor only when its last owner goes, through moves and move
 * assignment, and that close_file reports the close and leaves its owner empty.
 */
#include "platform/os/handles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <utility>

namespace {

using namespace plat::os;

// A descriptor counts as closed only when fcntl fails with EBADF; any other failure is taken as
// open.
bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

TEST(Handles, DescriptorClosesOnceWhenItsLastOwnerGoes)
{
    int fds[2] = { -1, -1 };
    ASSERT_EQ(::pipe(fds), 0);
    UniqueFd reader(fds[0]);
    {
        UniqueFd writer(fds[1]);
        UniqueFd moved(std::move(writer));
        EXPECT_FALSE(writer); // NOLINT(bugprone-use-after-move): a moved-from owner is empty
        EXPECT_TRUE(IsOpen(fds[1]));
        // Taking another descriptor closes the one held before.
        moved = std::move(reader);
        EXPECT_FALSE(IsOpen(fds[1]));
        EXPECT_TRUE(IsOpen(fds[0]));
    }
    EXPECT_FALSE(IsOpen(fds[0]));
}

TEST(Handles, CloseFileReportsTheCloseAndEmptiesTheOwner)
{
    UniqueFile file(std::tmpfile());
    ASSERT_TRUE(file);
    EXPECT_TRUE(close_file(file));
    EXPECT_FALSE(file);
    EXPECT_FALSE(close_file(file));
}

} // namespace
