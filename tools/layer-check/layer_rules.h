#pragma once
// The rule that keeps the rooms in one direction: a source file includes headers of its own room
// and of the rooms below it, never of one beside or above it. Test code of a room may also use
// the shared test helpers (tests/support) and the tools' libraries. The folders on top (tools,
// tests, bench, fuzz) may include anything.
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LayerRules {
    std::vector<std::string> rooms; // folders, lowest first ("platform/os", "engine/core", ...)
    std::vector<std::string> top; // folders above every room ("tools", "tests", ...)
};

// Where a file or header belongs: a room's index in `rooms`, rooms.size() for the folders on top,
// nothing for a path outside all of them. `room` receives the folder's name.
std::optional<size_t> RankOf(const LayerRules& rules, std::string_view path, std::string* room = nullptr);

// Test code: unit tests and the helpers only they include (a file name with "test" in it).
bool IsTestFile(std::string_view path);

// Why `file` may not include `header` (both relative to the source folder); empty when it may.
std::string IncludeProblem(const LayerRules& rules, std::string_view file, std::string_view header);

// Why `path` may not lie where it is: a folder split into sub-rooms (game/field into
// game/field/records, ...) holds its sub-rooms and its CMake list only, so that no file escapes the
// order of its sub-rooms. Empty when it may.
std::string PlacementProblem(const LayerRules& rules, std::string_view path);

// Every quoted include of `text` (the contents of `file`) that breaks the rule, as
// "file:line: what is wrong".
std::vector<std::string> CheckFile(const LayerRules& rules, std::string_view file, std::istream& text);
