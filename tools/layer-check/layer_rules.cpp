#include "tools/layer-check/layer_rules.h"

namespace {

bool InFolder(std::string_view path, std::string_view folder)
{
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

// The header named by a line of the form `#include "header"` (spaces allowed around the '#').
std::optional<std::string> QuotedInclude(const std::string& line)
{
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    constexpr std::string_view kInclude = "include";
    if (at == std::string::npos || line.compare(at, kInclude.size(), kInclude) != 0)
        return std::nullopt;
    at = line.find_first_not_of(" \t", at + kInclude.size());
    if (at == std::string::npos || line[at] != '"')
        return std::nullopt;
    const size_t end = line.find('"', at + 1);
    if (end == std::string::npos)
        return std::nullopt;
    return line.substr(at + 1, end - at - 1);
}

} // namespace

std::optional<size_t> RankOf(const LayerRules& rules, std::string_view path, std::string* room)
{
    // The longest folder wins, so that a room inside another folder's name space is its own.
    std::optional<size_t> rank;
    size_t matched = 0;
    const auto consider = [&](const std::string& folder, size_t value) {
        if (InFolder(path, folder) && folder.size() > matched) {
            matched = folder.size();
            rank = value;
            if (room)
                *room = folder;
        }
    };
    for (size_t i = 0; i < rules.rooms.size(); ++i)
        consider(rules.rooms[i], i);
    for (const std::string& folder : rules.top)
        consider(folder, rules.rooms.size());
    return rank;
}

bool IsTestFile(std::string_view path)
{
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.find("test") != std::string_view::npos;
}

std::string IncludeProblem(const LayerRules& rules, std::string_view file, std::string_view header)
{
    std::string fileRoom;
    std::string headerRoom;
    const std::optional<size_t> fileRank = RankOf(rules, file, &fileRoom);
    const std::optional<size_t> headerRank = RankOf(rules, header, &headerRoom);
    if (!fileRank)
        return {};
    if (!headerRank)
        return "includes \"" + std::string(header) + "\", which is in no room (name the header from the top folder)";
    if (headerRoom == fileRoom || *headerRank < *fileRank || *fileRank == rules.rooms.size())
        return {};
    if (IsTestFile(file) && (InFolder(header, "tests/support") || InFolder(header, "tools")))
        return {};
    return "includes \"" + std::string(header) + "\" of " + headerRoom + ", which is not below " + fileRoom;
}

std::string PlacementProblem(const LayerRules& rules, std::string_view path)
{
    if (RankOf(rules, path))
        return {};
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    const std::string_view folder = path.substr(0, slash);
    for (const std::string& room : rules.rooms)
        if (InFolder(room, folder))
            return std::string(path) + ": lies in " + std::string(folder) + ", which holds sub-rooms only (" + room
                + ", ...): move it into one";
    return {};
}

std::vector<std::string> CheckFile(const LayerRules& rules, std::string_view file, std::istream& text)
{
    std::vector<std::string> problems;
    std::string line;
    for (size_t number = 1; std::getline(text, line); ++number) {
        const std::optional<std::string> header = QuotedInclude(line);
        if (!header)
            continue;
        const std::string problem = IncludeProblem(rules, file, *header);
        if (!problem.empty())
            problems.push_back(std::string(file) + ":" + std::to_string(number) + ": " + problem);
    }
    return problems;
}
