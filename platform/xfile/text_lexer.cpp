/*
 * Turns the text form of a .x body into tokens for the parser through the Lexer interface.
 * TextLexer keeps one cursor into the byte span. Before each token it skips whitespace, NUL bytes
 * and '#' or '//' line comments, then picks the token kind from the first byte: a quoted string,
 * an <identifier>, a number, a name, or a single punctuation byte. Every failure fills the error
 * text and returns false. Offsets in messages add 16, the length of the header in front of the
 * body, so they count from the start of the file. make_text_lexer is the only way other files get
 * one.
 */
#include "platform/xfile/lexer.h"

#include <charconv>

namespace plat::xfile {

namespace {

    bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
    // Any byte of 0x80 or above may start or continue a name, so multibyte text such as Shift-JIS
    // can name objects.
    bool name_start(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
    // '-' and '.' may continue a name but never start one; a leading '-' or '.' before a digit has
    // already been taken as a number by next().
    bool name_char(uint8_t c) { return name_start(c) || is_digit(c) || c == '-' || c == '.'; }
    // Shift-JIS lead bytes: the byte after one belongs to the same character whatever it is.
    bool sjis_lead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

    // Holds only a view of the body, so the bytes must outlive the lexer.
    class TextLexer final : public Lexer {
    public:
        explicit TextLexer(std::span<const uint8_t> body)
            : bytes_(body)
        {
        }

        // The number test comes before the name test so that "-5" or ".5" become numbers, while a
        // lone '.' not followed by a digit falls through to the Dot token.
        bool next(Token& token, std::string& error) override
        {
            skip_space_and_comments();
            // Cleared first so that text, integer or identifier values left from the previous
            // token never carry over.
            token = Token {};
            // At the end of input every further call keeps returning End and true.
            if (pos_ >= bytes_.size()) {
                token.kind = Tok::End;
                return true;
            }
            const uint8_t c = bytes_[pos_];
            if (c == '"')
                return string(token, error);
            if (c == '<')
                return guid(token, error);
            if (starts_number())
                return number(token, error);
            if (name_start(c))
                return name(token, error);
            // The cursor moves before the switch, so the refused byte sits at pos_ - 1 when the
            // error is built.
            ++pos_;
            switch (c) {
            case '{':
                token.kind = Tok::OBrace;
                return true;
            case '}':
                token.kind = Tok::CBrace;
                return true;
            case '[':
                token.kind = Tok::OBracket;
                return true;
            case ']':
                token.kind = Tok::CBracket;
                return true;
            case '(':
                token.kind = Tok::OParen;
                return true;
            case ')':
                token.kind = Tok::CParen;
                return true;
            case '>':
                token.kind = Tok::CAngle;
                return true;
            case '.':
                token.kind = Tok::Dot;
                return true;
            case ',':
                token.kind = Tok::Comma;
                return true;
            case ';':
                token.kind = Tok::Semicolon;
                return true;
            default:
                break;
            }
            // For '@' as the 20th body byte this reads "unexpected character 0x40 at byte 35". A
            // '-' or '+' not followed by a number also ends here.
            error = "unexpected character 0x" + hex(c) + " at byte " + std::to_string(pos_ - 1 + 16);
            return false;
        }

        // Bytes not yet consumed, which the parser can weigh a claimed count against before it
        // allocates.
        uint64_t remaining() const override { return bytes_.size() - pos_; }
        // A text value needs at least one byte, for example the single digit "0".
        uint32_t bytes_per_value() const override { return 1; }

    private:
        // "5", "-5", "+5", ".5", "-.5".
        bool starts_number() const
        {
            // Only called from next() after the end check, so the first index is in range. "-x"
            // gives false, ".5" gives true, and "." followed by "}" gives false.
            size_t p = pos_;
            if (bytes_[p] == '-' || bytes_[p] == '+')
                ++p;
            if (p < bytes_.size() && bytes_[p] == '.')
                ++p;
            return p < bytes_.size() && is_digit(bytes_[p]);
        }

        static std::string hex(uint8_t c)
        {
            const char* digits = "0123456789ABCDEF";
            // Two uppercase digits: 0x40 becomes "40".
            return { digits[c >> 4], digits[c & 15] };
        }

        void skip_space_and_comments()
        {
            while (pos_ < bytes_.size()) {
                const uint8_t c = bytes_[pos_];
                // NUL bytes count as whitespace, so padding with zeros is skipped.
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == 0) {
                    ++pos_;
                } else if (c == '#' || (c == '/' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '/')) {
                    while (pos_ < bytes_.size() && bytes_[pos_] != '\n')
                        ++pos_;
                } else {
                    return;
                }
            }
        }

        bool string(Token& token, std::string& error)
        {
            // start points just past the opening quote, so the text excludes both quotes.
            const size_t start = ++pos_;
            // No escapes are handled: a backslash is kept as written and cannot hide a closing
            // quote.
            while (pos_ < bytes_.size() && bytes_[pos_] != '"') {
                // The byte after a Shift-JIS lead byte is stepped over, so it is never read as the
                // closing quote.
                if (sjis_lead(bytes_[pos_]) && pos_ + 1 < bytes_.size())
                    ++pos_;
                ++pos_;
            }
            if (pos_ >= bytes_.size()) {
                error = "a string is not closed";
                return false;
            }
            // The length is checked only after the closing quote is found, so an unclosed string
            // reports "not closed" rather than its length.
            if (pos_ - start > kMaxNameBytes) {
                error = "a string is longer than 64 KiB";
                return false;
            }
            token.kind = Tok::String;
            token.text.assign(reinterpret_cast<const char*>(bytes_.data() + start), pos_ - start);
            ++pos_;
            return true;
        }

        bool guid(Token& token, std::string& error)
        {
            std::string digits;
            ++pos_;
            // Collects at most 40 non-whitespace bytes, so whitespace inside the brackets is
            // dropped. Input that never reaches '>' within that bound fails below instead of
            // scanning on.
            while (pos_ < bytes_.size() && bytes_[pos_] != '>' && digits.size() < 40) {
                const uint8_t c = bytes_[pos_++];
                if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                    digits.push_back(static_cast<char>(c));
            }
            auto id = Guid::parse(digits);
            if (pos_ >= bytes_.size() || bytes_[pos_] != '>' || !id) {
                // Only the first 36 collected characters are echoed, which keeps the message
                // short.
                error = "a malformed identifier <" + digits.substr(0, 36) + ">";
                return false;
            }
            ++pos_;
            token.kind = Tok::Guid;
            token.guid = *id;
            return true;
        }

        // Takes an optional sign, digits, an optional fraction and an optional exponent. "1." and
        // "1e2" are real numbers, while in "1e" the 'e' is left to start a name token.
        bool number(Token& token, std::string& error)
        {
            const size_t start = pos_;
            if (bytes_[pos_] == '-' || bytes_[pos_] == '+')
                ++pos_;
            bool real = false;
            while (pos_ < bytes_.size() && is_digit(bytes_[pos_]))
                ++pos_;
            if (pos_ < bytes_.size() && bytes_[pos_] == '.') {
                real = true;
                ++pos_;
                while (pos_ < bytes_.size() && is_digit(bytes_[pos_]))
                    ++pos_;
            }
            if (pos_ < bytes_.size() && (bytes_[pos_] == 'e' || bytes_[pos_] == 'E')) {
                size_t p = pos_ + 1;
                if (p < bytes_.size() && (bytes_[p] == '-' || bytes_[p] == '+'))
                    ++p;
                if (p < bytes_.size() && is_digit(bytes_[p])) {
                    real = true;
                    pos_ = p;
                    while (pos_ < bytes_.size() && is_digit(bytes_[pos_]))
                        ++pos_;
                }
            }
            const char* first = reinterpret_cast<const char*>(bytes_.data() + start);
            const char* last = reinterpret_cast<const char*>(bytes_.data() + pos_);
            // A leading '+' is stepped over because from_chars rejects it; "+3" is read as 3.
            if (*first == '+')
                ++first;
            if (!real) {
                // A whole number that overflows token.integer fails here and is read again below
                // as a Float, so the token still carries its value.
                auto [end, ec] = std::from_chars(first, last, token.integer);
                if (ec == std::errc() && end == last) {
                    token.kind = Tok::Integer;
                    // "-0" keeps its sign when it fills a float member.
                    token.number = *first == '-' && token.integer == 0 ? -0.0 : static_cast<double>(token.integer);
                    return true;
                }
            }
            auto [end, ec] = std::from_chars(first, last, token.number);
            if (ec != std::errc() || end != last) {
                error = "a malformed number at byte " + std::to_string(start + 16);
                return false;
            }
            token.kind = Tok::Float;
            // The integer mirrors the float truncated toward zero. Outside about ±9.2e18 it is set
            // to 0, because casting a double beyond the int64 range is undefined.
            token.integer = token.number >= -9.2e18 && token.number <= 9.2e18 ? static_cast<int64_t>(token.number) : 0;
            return true;
        }

        bool name(Token& token, std::string& error)
        {
            const size_t start = pos_;
            // As in strings, the byte after a Shift-JIS lead byte is taken even when it is not a
            // name byte.
            while (pos_ < bytes_.size() && name_char(bytes_[pos_])) {
                if (sjis_lead(bytes_[pos_]) && pos_ + 1 < bytes_.size())
                    ++pos_;
                ++pos_;
            }
            if (pos_ - start > kMaxNameBytes) {
                error = "a name is longer than 64 KiB";
                return false;
            }
            token.kind = Tok::Name;
            token.text.assign(reinterpret_cast<const char*>(bytes_.data() + start), pos_ - start);
            return true;
        }

        std::span<const uint8_t> bytes_;
        size_t pos_ = 0;
    };

} // namespace

// The returned lexer reads body in place.
std::unique_ptr<Lexer> make_text_lexer(std::span<const uint8_t> body) { return std::make_unique<TextLexer>(body); }

} // namespace plat::xfile
