#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The game's folder for one scenario: a fresh temporary folder holding the sample resources.
namespace scenario {

// Where the build makes the sample resources (its bin/ folder), or TESSALY_SAMPLE_DIR when set.
std::filesystem::path SampleFolder();

// The source checkout: TESSALY_SOURCE_DIR when set (CTest sets it), else the folder the build was
// configured from.
std::filesystem::path SourceFolder();

// Copies the sample set from `from` into `to`: every folder and every plain file, but not the
// programs that share the build's bin/ folder, and none of the files the game writes itself (its
// log, key table and saves), so a game once run there cannot change what a scenario starts with.
// Returns the number of files copied.
size_t CopySampleSet(const std::filesystem::path& from, const std::filesystem::path& to);

// Size and last change of every file under a folder, by path relative to it ('/' separated).
struct FileStamp {
    uintmax_t size = 0;
    std::filesystem::file_time_type time {};
    bool operator==(const FileStamp&) const = default;
};
using FolderSnapshot = std::map<std::string, FileStamp>;
FolderSnapshot SnapshotFolder(const std::filesystem::path& folder);

// Files that are new in `after` or changed since `before`, sorted.
std::vector<std::string> ChangedFiles(const FolderSnapshot& before, const FolderSnapshot& after);

// A new empty folder under the system's temporary folder ("tessaly_scenario_XXXXXX").
std::filesystem::path MakeTemporaryFolder();

} // namespace scenario
