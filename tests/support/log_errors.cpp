/*
 * Picks the error lines out of the game's HTML log. LogErrors splits the log into lines and
 * examines the text of every red FONT span in each one. A line is an error as soon as one red span
 * is neither a class destruction notice nor a module release notice. Error lines lose their tags,
 * get their entities unescaped and go from Shift-JIS to UTF-8. LogHasNoErrors wraps this as a
 * gtest assertion that lists each line.
 */
#include "tests/support/log_errors.h"

#include "platform/sjis/sjis.h"

#include <array>
#include <cctype>
#include <utility>

namespace scenario {
namespace {

    constexpr std::string_view kRedOpen = "<FONT color=\"RED\">";
    constexpr std::string_view kClose = "</FONT>";

    bool IsWord(std::string_view text)
    {
        for (const char c : text)
            if (std::isalnum(static_cast<unsigned char>(c)) == 0)
                return false;
        // An empty name is not a word, so "C Destruct" with nothing between fails.
        return !text.empty();
    }

    // "C" + a class name + " Destruct", optionally followed by " [...]".
    bool IsDestruction(std::string_view text)
    {
        // A bracketed tail counts only at the very end. "CTask Destruct [3]" is cut to "CTask
        // Destruct", while "CTask Destruct [3] x" is rejected.
        if (const size_t bracket = text.find(" ["); bracket != std::string_view::npos) {
            if (!text.ends_with(']'))
                return false;
            text = text.substr(0, bracket);
        }
        constexpr std::string_view kDestruct = " Destruct";
        // The name between 'C' and " Destruct" must be letters and digits only: "CEnemy Destruct"
        // passes, "C Enemy Destruct" does not.
        return text.size() > 1 && text[0] == 'C' && text.ends_with(kDestruct)
            && IsWord(text.substr(1, text.size() - 1 - kDestruct.size()));
    }

    // "Zoro" + a module name + "_Release".
    bool IsRelease(std::string_view text)
    {
        constexpr std::string_view kZoro = "Zoro", kRelease = "_Release";
        // The length check leaves at least one character between prefix and suffix.
        // "ZoroSound_Release" passes; "Zoro_Release" and "ZoroA_B_Release" do not.
        return text.size() > kZoro.size() + kRelease.size() && text.starts_with(kZoro) && text.ends_with(kRelease)
            && IsWord(text.substr(kZoro.size(), text.size() - kZoro.size() - kRelease.size()));
    }

    // The line's text: its tags and line break gone.
    std::string WithoutTags(std::string_view line)
    {
        std::string out;
        bool inTag = false;
        for (const char c : line) {
            // Any '<' starts skipping and any '>' ends it, with both brackets dropped. Carriage
            // returns outside tags are removed too.
            if (c == '<' || c == '>')
                inTag = c == '<';
            else if (!inTag && c != '\r')
                out += c;
        }
        return out;
    }

    std::string Unescaped(std::string_view text)
    {
        static constexpr std::array<std::pair<std::string_view, char>, 4> kEntities
            = { { { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&amp;", '&' } } };
        std::string out;
        // Entities are tried in table order at each position, and output is never rescanned. So
        // "&amp;lt;" becomes "&lt;", not '<'.
        for (size_t i = 0; i < text.size();) {
            bool replaced = false;
            for (const auto& [entity, c] : kEntities)
                if (text.substr(i).starts_with(entity)) {
                    out += c;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            if (!replaced)
                out += text[i++];
        }
        return out;
    }

} // namespace

std::vector<std::string> LogErrors(std::string_view log)
{
    std::vector<std::string> errors;
    while (!log.empty()) {
        const size_t newline = log.find('\n');
        const std::string_view line = log.substr(0, newline);
        // A last line without a newline is still read, and a trailing newline adds no empty line.
        log = newline == std::string_view::npos ? std::string_view() : log.substr(newline + 1);
        bool failed = false;
        // Red spans are checked in turn until one fails. A line with no red span is never an
        // error.
        for (size_t at = line.find(kRedOpen); at != std::string_view::npos && !failed; at = line.find(kRedOpen, at)) {
            at += kRedOpen.size();
            const size_t end = line.find(kClose, at);
            // An unclosed span runs to the end of the line.
            const std::string_view text = line.substr(at, end == std::string_view::npos ? end : end - at);
            failed = !IsDestruction(text) && !IsRelease(text);
        }
        // Tags are stripped before unescaping, so an escaped "&lt;" in the text is not taken for a
        // tag. Conversion comes last because it works on the log's Shift-JIS bytes.
        if (failed)
            errors.push_back(plat::sjis::to_utf8(Unescaped(WithoutTags(line))));
    }
    return errors;
}

::testing::AssertionResult LogHasNoErrors(std::string_view log)
{
    const std::vector<std::string> errors = LogErrors(log);
    if (errors.empty())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    // The count heads the message, followed by each line indented on its own line.
    failure << errors.size() << " red line(s) in the log:";
    for (const std::string& line : errors)
        failure << "\n  " << line;
    return failure;
}

} // namespace scenario
