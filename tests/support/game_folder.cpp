/*
 * Prepares and inspects the folder a scenario's game runs in. CopySampleSet walks the sample tree
 * and mirrors its folders and plain files into a target, skipping executables and what the game
 * writes itself. SnapshotFolder and ChangedFiles together report which files a run added or
 * touched, comparing size and modification time. SampleFolder and SourceFolder take a folder from
 * an environment variable, else a build-time default. MakeTemporaryFolder makes the empty folder a
 * copy goes into.
 */
#include "tests/support/game_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace scenario {

namespace {

    std::string Lower(std::string text)
    {
        // The lambda takes unsigned char, so bytes above 127 reach tolower as non-negative values.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    }

    // What the game writes into its folder; the copy of the set leaves these out.
    bool WrittenByGame(const fs::path& relative)
    {
        // The match ignores case and applies at any depth, so KEY.CFG in a subfolder is skipped
        // too.
        const std::string name = Lower(relative.filename().string());
        if (name == "system_log.html" || name == "key.cfg")
            return true;
        const std::string first = Lower(relative.begin()->string());
        // Only entries below a top-level Save count. "Save" alone has no parent path, so the
        // folder is still created, but Save/OptinoData.bin is left out.
        return first == "save" && relative.has_parent_path();
    }

    bool IsProgram(const fs::directory_entry& entry)
    {
        const fs::perms p = entry.status().permissions();
        // Any one of the three execute bits marks a program. For example, a file with only
        // owner_exec added is skipped.
        return (p & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) != fs::perms::none;
    }

} // namespace

fs::path SampleFolder()
{
    // An empty variable counts as unset.
    if (const char* folder = std::getenv("TESSALY_SAMPLE_DIR"); folder && *folder)
        return folder;
    return TESSALY_DEFAULT_SAMPLE_DIR;
}

fs::path SourceFolder()
{
    if (const char* source = std::getenv("TESSALY_SOURCE_DIR"); source && *source)
        return source;
    return TESSALY_DEFAULT_SOURCE_DIR;
}

size_t CopySampleSet(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    // A missing source, or one that isn't a folder, copies nothing and returns 0.
    if (!fs::is_directory(from, ec))
        return 0;
    size_t copied = 0;
    // The error_code overloads make a walk error end the loop quietly, returning the count so far.
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path relative = fs::relative(it->path(), from);
        if (it->is_directory()) {
            // A skipped folder also stops the walk from descending into it, so none of its files
            // are visited.
            if (!WrittenByGame(relative))
                fs::create_directories(to / relative);
            else
                it.disable_recursion_pending();
            continue;
        }
        // Only plain files count. A file is skipped if any execute bit is set or if the game
        // writes it.
        if (!it->is_regular_file() || IsProgram(*it) || WrittenByGame(relative))
            continue;
        // overwrite_existing lets the copy go into a folder that already holds these files,
        // replacing them.
        fs::copy_file(it->path(), to / relative, fs::copy_options::overwrite_existing);
        ++copied;
    }
    return copied;
}

FolderSnapshot SnapshotFolder(const fs::path& folder)
{
    FolderSnapshot snapshot;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        // generic_string gives '/' separators, so keys are the same on every platform and sort as
        // plain strings.
        snapshot[fs::relative(it->path(), folder).generic_string()]
            = FileStamp { it->file_size(), it->last_write_time() };
    }
    return snapshot;
}

std::vector<std::string> ChangedFiles(const FolderSnapshot& before, const FolderSnapshot& after)
{
    std::vector<std::string> changed;
    for (const auto& [name, stamp] : after) {
        const auto old = before.find(name);
        // Files that are in before but gone from after are not reported.
        if (old == before.end() || !(old->second == stamp))
            changed.push_back(name);
    }
    return changed;
}

fs::path MakeTemporaryFolder()
{
    std::string pattern = (fs::temp_directory_path() / "tessaly_scenario_XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, which is why the
    // pattern lives in a mutable string.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    return pattern;
}

} // namespace scenario
