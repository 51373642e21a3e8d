/*
 * Turns effect text into a flat list of tokens with one-based line numbers, which the recogniser
 * compares against its fixed pieces. Identifiers, numbers and single punctuation characters become
 * tokens that view the input; whitespace and both comment forms are skipped, and a zero byte ends
 * the text.
 */
#include "platform/fx/effect_tokens.h"

#include <cstdio>

namespace plat::fx {

namespace {

    bool is_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    bool is_digit(char c) { return c >= '0' && c <= '9'; }
    bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
    bool is_punct(char c)
    {
        switch (c) {
        case '{':
        case '}':
        case '(':
        case ')':
        case '[':
        case ']':
        case ';':
        case ':':
        case ',':
        case '.':
        case '=':
        case '+':
        case '-':
        case '*':
        case '/':
        case '<':
        case '>':
        case '!':
        case '&':
        case '|':
        case '^':
        case '%':
        case '~':
        case '?':
        case '#':
        case '"':
        case '\'':
            return true;
        default:
            return false;
        }
    }

    // Writes "line N: what 0xHH" only when the caller asked for error text.
    void fail(std::string* error, uint32_t line, const char* what, unsigned byte)
    {
        if (!error)
            return;
        char text[160];
        std::snprintf(text, sizeof text, "line %u: %s 0x%02X", line, what, byte);
        *error = text;
    }

} // namespace

bool tokenize(std::string_view text, std::vector<Token>& tokens, std::string* error)
{
    tokens.clear();
    uint32_t line = 1;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        // A zero byte ends the text, as in the samples stored with their terminating zero.
        if (c == '\0')
            break;
        // Newlines are handled before is_space so that each one advances the line count.
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (is_space(c)) {
            ++i;
            continue;
        }
        // Stops before the newline, so it is still counted on the next pass.
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n' && text[i] != '\0')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const uint32_t start = line;
            i += 2;
            // Counts newlines inside the comment; a comment cut off by the end of input or a zero
            // byte is reported at the line where it opened, with its opening '/'.
            while (i + 1 < n && !(text[i] == '*' && text[i + 1] == '/') && text[i] != '\0') {
                line += text[i] == '\n';
                ++i;
            }
            if (i + 1 >= n || text[i] == '\0') {
                fail(error, start, "comment left open at byte", uint8_t(c));
                return false;
            }
            i += 2;
            continue;
        }
        const size_t start = i;
        if (is_alpha(c)) {
            while (i < n && (is_alpha(text[i]) || is_digit(text[i])))
                ++i;
        } else if (is_digit(c)) {
            // A number with its fraction and suffix ("0.5f"); a member access never follows one.
            while (i < n && (is_alpha(text[i]) || is_digit(text[i]) || text[i] == '.'))
                ++i;
        } else if (is_punct(c)) {
            // Each punctuation character is its own token, so '+=' becomes '+' and '='; pieces are
            // split the same way, so they still compare equal.
            ++i;
        } else {
            fail(error, line, "unexpected byte", uint8_t(c));
            return false;
        }
        // Token text views the input, so the caller's text must outlive the tokens.
        tokens.push_back({ text.substr(start, i - start), line });
    }
    return true;
}

} // namespace plat::fx
