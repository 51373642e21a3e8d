#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Makes the sample resource set described by a manifest into a folder (the game's folder).
namespace samples {

struct ManifestEntry;

struct PackedFile {
    std::string name; // entry name exactly as the game asks for it
    std::vector<uint8_t> data;
    bool lzss = false;
};

struct GenerateOptions {
    std::string manifest; // path of manifest.txt; "src=" paths are relative to its folder
    std::string out_dir; // made when missing
    bool pack = true; // false: every file is written loose (for looking at the set)
    std::string pack_name = "ResourceData.bin";
    // Cell numbers and names written over every picture, to find a cell in the game.
    bool labels = false;
    // When set, a review picture per drawn sheet goes here (cells on grey, numbers beside).
    std::string contact_dir;
    // Lines made at once; 0: one per CPU this process may run on. The output does not depend on it.
    unsigned jobs = 0;
};

struct GenerateReport {
    size_t loose_files = 0;
    size_t packed_files = 0;
    std::vector<std::string> written; // loose paths relative to out_dir, '/' separated
};

// False, with a message naming the manifest line, when the manifest is malformed, a source
// is missing or a file cannot be written.
bool Generate(const GenerateOptions& options, std::string& error, GenerateReport* report = nullptr);

// The Shift-JIS bytes a text line (src=FILE, and part=NAME for one part of it) makes, as
// Generate writes them; nullopt, with a message, when the source is missing, lacks the part or
// holds what Shift-JIS cannot. `manifest` is the manifest's path: src is read beside it.
std::optional<std::string> MakeText(const std::string& manifest, const ManifestEntry& e, std::string& error);

// Where a game name lands under root: separators '\' and '/' (repeated ones collapse), and
// each folder reuses an existing folder whose name differs only in letter case, so
// "resource\BMP\TITLE\" and "resource\BMP\title\" end in one folder as the game expects.
std::string OutputPath(const std::string& root, const std::string& game_name);

// The name with its extension (the text after the last '.' of the last part) replaced.
std::string ReplaceExtension(const std::string& name, const std::string& extension);

} // namespace samples
