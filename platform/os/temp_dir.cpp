#include "platform/os/os.h"

#include "platform/os/handles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Each run's private folder is named "tessaly-run-XXXXXX" (mkdtemp's six letters) and held under an
// exclusive lock on the folder itself for as long as the run lives. A run that never reached its
// exit (killed, crashed) leaves its folder and whatever it was copying there; the lock went with
// the run, so the next start can tell such a folder from one in use and remove it.

namespace plat::os {
namespace {

    constexpr std::string_view kRunPrefix = "tessaly-run-";
    constexpr std::size_t kMkdtempLetters = 6;
    // A folder younger than this may be one that mkdtemp has just made and its run not yet locked.
    constexpr time_t kYoungestAbandoned = 10;

    std::mutex temp_mutex;
    std::string temp_dir;
    UniqueFd temp_lock; // the folder, locked for the run's life

    std::string temp_base()
    {
        const char* base = std::getenv("TMPDIR");
        return base && *base ? std::string(base) : std::string("/tmp");
    }

    bool IsRunFolderName(std::string_view name)
    {
        if (name.size() != kRunPrefix.size() + kMkdtempLetters || name.substr(0, kRunPrefix.size()) != kRunPrefix)
            return false;
        for (const char c : name.substr(kRunPrefix.size()))
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                return false;
        return true;
    }

    // The names in the folder open at dir, but "." and "..".
    std::vector<std::string> ListNames(int dir)
    {
        std::vector<std::string> names;
        const int copy = ::dup(dir); // closedir closes it
        DIR* listing = copy < 0 ? nullptr : ::fdopendir(copy);
        if (!listing) {
            if (copy >= 0)
                ::close(copy);
            return names;
        }
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                names.emplace_back(name);
        }
        ::closedir(listing);
        return names;
    }

    // Empties the folder open at dir, never following a link: a link is removed itself, a folder
    // is only entered when it is one (O_NOFOLLOW) and still the one just looked at.
    void EmptyFolder(int dir)
    {
        for (const std::string& name : ListNames(dir)) {
            struct stat st { };
            if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(st.st_mode)) {
                const UniqueFd inner(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                struct stat opened { };
                if (!inner || ::fstat(inner.get(), &opened) != 0 || opened.st_dev != st.st_dev
                    || opened.st_ino != st.st_ino)
                    continue;
                EmptyFolder(inner.get());
                ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
            } else {
                ::unlinkat(dir, name.c_str(), 0);
            }
        }
    }

} // namespace

std::string private_temp_dir()
{
    std::lock_guard lock(temp_mutex);
    if (!temp_dir.empty())
        return temp_dir;
    std::string pattern = temp_base() + "/" + std::string(kRunPrefix) + std::string(kMkdtempLetters, 'X');
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700, so other users can't read or plant files in it.
    if (mkdtemp(buffer.data()) == nullptr) {
        std::perror("tessaly: cannot make a temporary folder");
        return {};
    }
    UniqueFd held(::open(buffer.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!held || ::flock(held.get(), LOCK_EX | LOCK_NB) != 0) {
        std::perror("tessaly: cannot hold the temporary folder");
        ::rmdir(buffer.data());
        return {};
    }
    temp_lock = std::move(held);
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
    temp_lock.reset();
}

int remove_abandoned_temp_dirs()
{
    const UniqueFd base(::open(temp_base().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!base)
        return 0;
    const time_t now = std::time(nullptr);
    int removed = 0;
    for (const std::string& name : ListNames(base.get())) {
        if (!IsRunFolderName(name))
            continue;
        // Only a real folder of this user's, not a link to one, and not one just made.
        struct stat st { };
        if (::fstatat(base.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != ::geteuid() || now - st.st_mtime < kYoungestAbandoned)
            continue;
        const UniqueFd folder(::openat(base.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened { };
        if (!folder || ::fstat(folder.get(), &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
            continue;
        // Held by a run that is still going: its folder stays.
        if (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        EmptyFolder(folder.get());
        if (::unlinkat(base.get(), name.c_str(), AT_REMOVEDIR) == 0)
            ++removed;
    }
    return removed;
}

} // namespace plat::os
