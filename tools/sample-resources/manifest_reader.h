#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The sample-resource manifest: one line per file, "<path> <kind> [key=value | flag] ...".
// The path is the name exactly as the game asks for it (Windows separators, the game's own
// letter case); '#' starts a comment line. See manifest.txt for the kinds and their fields.
namespace samples {

struct ManifestEntry {
    int line = 0;
    std::string path;
    std::string kind;
    std::map<std::string, std::string> params;
    std::set<std::string> flags;

    bool has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::optional<std::string> param(const std::string& key) const;
};

struct Size2 {
    uint32_t w = 0, h = 0;
};

// Splits the manifest text into entries. False, with the line number in error, for a line with
// no kind or a repeated key.
bool ParseManifest(const std::string& text, std::vector<ManifestEntry>& out, std::string& error);

// "WxH" with both parts 1..65535.
std::optional<Size2> ParseSize(const std::string& text);
// A decimal integer (optionally negative) that fills the whole text.
std::optional<long> ParseInt(const std::string& text);

} // namespace samples
