/*
 * Splits manifest text into entries and offers whole-text integer and size parsing for field
 * values. Each entry keeps its line number, path, kind, key=value params and bare flags. Lookups
 * return nullopt for absent keys.
 */
#include "tools/sample-resources/manifest_reader.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace samples {

std::optional<std::string> ManifestEntry::param(const std::string& key) const
{
    auto it = params.find(key);
    if (it == params.end())
        return std::nullopt;
    return it->second;
}

bool ParseManifest(const std::string& text, std::vector<ManifestEntry>& out, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Every line is counted, blank and comment lines included, so error numbers match the text.
    while (std::getline(lines, line)) {
        ++number;
        // Drops the carriage return left by CRLF line endings.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string word;
        // A word read by >> is never empty, so word[0] exists. Blank lines and lines starting with
        // '#' are skipped.
        if (!(words >> word) || word[0] == '#')
            continue;
        ManifestEntry entry;
        entry.line = number;
        entry.path = word;
        if (!(words >> entry.kind)) {
            error = "line " + std::to_string(number) + ": no kind after " + entry.path;
            return false;
        }
        while (words >> word) {
            // A later word starting with '#' ends the line as a trailing comment.
            if (word[0] == '#')
                break;
            size_t eq = word.find('=');
            if (eq == std::string::npos) {
                // Repeated flags collapse into one in the set.
                entry.flags.insert(word);
                continue;
            }
            std::string key = word.substr(0, eq);
            // The split is at the first '=', so "a=b=c" gives key a with value "b=c". An empty key
            // or a repeated key fails the parse, leaving the earlier entries in out.
            if (key.empty() || !entry.params.emplace(key, word.substr(eq + 1)).second) {
                error = "line " + std::to_string(number) + ": bad or repeated field " + word;
                return false;
            }
        }
        out.push_back(std::move(entry));
    }
    return true;
}

std::optional<long> ParseInt(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    // Cleared so an ERANGE seen afterwards comes from this call.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // Trailing characters such as in "12x" fail; leading whitespace is skipped by strtol.
    if (*end != '\0' || errno != 0)
        return std::nullopt;
    return v;
}

std::optional<Size2> ParseSize(const std::string& text)
{
    // Splits at the first 'x', so "640x480" gives 640 and 480, while "640x480x2" fails because
    // "480x2" is not a whole integer.
    size_t x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    auto w = ParseInt(text.substr(0, x));
    auto h = ParseInt(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 65535 || *h > 65535)
        return std::nullopt;
    return Size2 { static_cast<uint32_t>(*w), static_cast<uint32_t>(*h) };
}

} // namespace samples
