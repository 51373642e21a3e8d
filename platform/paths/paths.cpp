#include "platform/paths/paths.h"

#include "platform/os/handles.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace plat::paths {
namespace {

    bool is_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

    // Splits on '\' and '/', but a Shift-JIS trail byte 0x5C is part of its character, not a
    // separator. Empty parts (doubled separators) and "." are dropped; ".." stays as written.
    std::vector<std::string> split(std::string_view name)
    {
        std::vector<std::string> parts;
        std::string part;
        auto finish = [&] {
            if (!part.empty() && part != ".")
                parts.push_back(part);
            part.clear();
        };
        for (size_t i = 0; i < name.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(name[i]);
            if (is_lead_byte(c) && i + 1 < name.size()) {
                part += name[i];
                part += name[++i];
            } else if (c == '\\' || c == '/') {
                finish();
            } else {
                part += name[i];
            }
        }
        finish();
        return parts;
    }

    char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

    // ASCII letters compare without case; both bytes of a Shift-JIS character compare exactly,
    // since a trail byte in the letter range is no letter ("\x83\x41" and "\x83\x61" differ).
    bool same_ignoring_case(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (is_lead_byte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
                if (a[i] != b[i] || a[i + 1] != b[i + 1])
                    return false;
                ++i;
            } else if (fold(a[i]) != fold(b[i])) {
                return false;
            }
        }
        return true;
    }

    struct Listing {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified {};
        std::vector<std::string> names; // sorted, so the pick among names differing only in case is stable
    };

    struct Cache {
        std::mutex mutex;
        std::unordered_map<std::string, Listing> listings;
    };

    Cache& cache()
    {
        static Cache c;
        return c;
    }

    bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

    bool read_listing(const std::string& dir, std::vector<std::string>& names)
    {
        os::UniqueDir handle(opendir(dir.c_str()));
        if (!handle)
            return false;
        while (const dirent* entry = readdir(handle.get())) {
            std::string_view entry_name = entry->d_name;
            if (entry_name != "." && entry_name != "..")
                names.emplace_back(entry_name);
        }
        std::sort(names.begin(), names.end());
        return true;
    }

    std::string absolute_key(const std::string& dir)
    {
        if (!dir.empty() && dir[0] == '/')
            return dir;
        std::string key;
        if (char* cwd = getcwd(nullptr, 0)) {
            key = cwd;
            free(cwd);
        }
        return key + "/" + dir;
    }

    // The real name in dir that matches part ignoring case, or "" if none does.
    std::string find_ignoring_case(const std::string& dir, const std::string& part)
    {
        struct stat st { };
        if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return {};
        Cache& c = cache();
        std::lock_guard lock(c.mutex);
        std::string key = absolute_key(dir);
        auto it = c.listings.find(key);
        bool fresh = it != c.listings.end() && it->second.device == st.st_dev && it->second.inode == st.st_ino
            && same_time(it->second.modified, st.st_mtim);
        if (!fresh) {
            Listing listing;
            listing.device = st.st_dev;
            listing.inode = st.st_ino;
            listing.modified = st.st_mtim;
            if (!read_listing(dir, listing.names))
                return {};
            // A folder changed within the last two seconds may change again without its time
            // stamp moving (coarse file system clocks), so such a listing is used but not kept.
            timespec now {};
            clock_gettime(CLOCK_REALTIME, &now);
            bool settled = now.tv_sec - st.st_mtim.tv_sec >= 2;
            if (!settled) {
                if (it != c.listings.end())
                    c.listings.erase(it);
                for (const std::string& name : listing.names)
                    if (same_ignoring_case(name, part))
                        return name;
                return {};
            }
            it = c.listings.insert_or_assign(key, std::move(listing)).first;
        }
        for (const std::string& name : it->second.names)
            if (same_ignoring_case(name, part))
                return name;
        return {};
    }

    bool exists(const std::string& path)
    {
        struct stat st { };
        return lstat(path.c_str(), &st) == 0;
    }

} // namespace

std::string resolve(std::string_view name)
{
    // A C string ends at its first NUL; nothing after one can be part of a file name.
    name = name.substr(0, name.find('\0'));
    if (name.empty())
        return {};
    bool absolute = !name.empty() && name[0] == '/';
    std::vector<std::string> parts = split(name);

    std::string path = absolute ? "/" : "";
    bool matching = true; // false once a part is missing: the rest is kept as written
    for (const std::string& part : parts) {
        std::string dir = path.empty() ? std::string(".") : path;
        std::string real = part;
        if (matching && part != "..") {
            std::string candidate = (path.empty() || path == "/") ? path + part : path + "/" + part;
            if (!exists(candidate)) {
                real = find_ignoring_case(dir, part);
                if (real.empty()) {
                    real = part;
                    matching = false;
                }
            }
        }
        if (!path.empty() && path != "/")
            path += '/';
        path += real;
    }
    if (path.empty())
        return ".";
    return path;
}

void forget_cache()
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.listings.clear();
}

} // namespace plat::paths
