#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The animation text files: tag lines such as "<pos>12,40</pos>" describing a tree of objects
// and their clips. They are read as the C run-time reads a text file a 256-byte buffer at a time,
// so a line longer than 255 bytes arrives in pieces, each handled as a line of its own.
class AnimTextReader {
public:
    // Carriage returns before line breaks are dropped, as a text-mode read does.
    explicit AnimTextReader(std::string_view text);

    // The next line with its line break; false at the end of the text.
    bool ReadLine(std::string& line);

    // Objects opened and not yet closed; a file nesting deeper than kMaxDepth is refused.
    int depth = 0;
    static constexpr int kMaxDepth = 64;

private:
    std::string text_;
    size_t at_ = 0;
};

// The text between the first opening tag (tag, e.g. "<pos>") and the first closing tag built from
// it ("</pos>"), at most 255 bytes. False when the line lacks either, or they are out of order.
bool ReadTagValue(const char* line, const char* tag, std::string& out);
