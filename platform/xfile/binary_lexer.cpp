/*
 * Turns the body of a binary .x file (everything after its 16-byte header) into the Token stream
 * the parser reads. Each call to next reads a little-endian 16-bit code, plus the payload that
 * follows for names, strings, integers and GUIDs; keyword codes become Name tokens carrying their
 * word. When an integer or float list begins, its size is checked against the bytes left. Its
 * values are then handed out one per call through list_left_ and list_float_, so the parser sees
 * separate numbers. pos_ only moves forward, and each read checks the bytes left before it moves.
 */
#include "platform/os/le_bytes.h"
#include "platform/xfile/lexer.h"

#include <bit>
#include <cstring>

namespace plat::xfile {

namespace {

    // Token numbers of the binary form.
    enum : uint16_t {
        kName = 1,
        kString = 2,
        kInteger = 3,
        kGuid = 5,
        kIntegerList = 6,
        kFloatList = 7,
        kOBrace = 10,
        kCBrace = 11,
        kOParen = 12,
        kCParen = 13,
        kOBracket = 14,
        kCBracket = 15,
        kOAngle = 16,
        kCAngle = 17,
        kDot = 18,
        kComma = 19,
        kSemicolon = 20,
        kTemplate = 31,
        kWord = 40,
        kDword = 41,
        kFloat = 42,
        kDouble = 43,
        kChar = 44,
        kUchar = 45,
        kSword = 46,
        kSdword = 47,
        kVoid = 48,
        kLpstr = 49,
        kUnicode = 50,
        kCstring = 51,
        kArray = 52,
    };

    // Gives each keyword code its word, for example kLpstr gives "STRING"; any other code returns
    // null, which next() reports as an unknown token.
    const char* keyword_text(uint16_t token)
    {
        switch (token) {
        case kTemplate:
            return "template";
        case kWord:
            return "WORD";
        case kDword:
            return "DWORD";
        case kFloat:
            return "FLOAT";
        case kDouble:
            return "DOUBLE";
        case kChar:
            return "CHAR";
        case kUchar:
            return "UCHAR";
        case kSword:
            return "SWORD";
        case kSdword:
            return "SDWORD";
        case kVoid:
            return "VOID";
        case kLpstr:
            return "STRING";
        case kUnicode:
            return "UNICODE";
        case kCstring:
            return "CSTRING";
        case kArray:
            return "array";
        default:
            return nullptr;
        }
    }

    class BinaryLexer final : public Lexer {
    public:
        // double_floats makes float-list values 8 bytes; integers stay 4 bytes either way.
        BinaryLexer(std::span<const uint8_t> body, bool double_floats)
            : bytes_(body)
            , float_bytes_(double_floats ? 8 : 4)
        {
        }

        bool next(Token& token, std::string& error) override
        {
            // Starts from an empty token, so no field of the previous token carries over.
            token = Token {};
            // Values still owed from a list come before any new code is read.
            if (list_left_ > 0)
                return list_value(token);
            // Running out between tokens is a normal End; running out inside a token is an error.
            if (pos_ >= bytes_.size()) {
                token.kind = Tok::End;
                return true;
            }
            uint16_t code = 0;
            if (!u16(code))
                return truncated(error);
            switch (code) {
            case kName:
            case kString: {
                uint32_t count = 0;
                if (!u32(count))
                    return truncated(error);
                if (count > kMaxNameBytes) {
                    error = "a name or string is longer than 64 KiB";
                    return false;
                }
                // Compared against the bytes left, not as pos_ + count, so a huge count cannot
                // wrap the sum.
                if (count > bytes_.size() - pos_)
                    return truncated(error);
                token.kind = code == kName ? Tok::Name : Tok::String;
                token.text.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), count);
                pos_ += count;
                // A string carries the separator that ended it.
                uint16_t ender = 0;
                // A string is followed by its 2-byte separator, which is consumed and dropped; a
                // name has none.
                if (code == kString && !u16(ender))
                    return truncated(error);
                // A single trailing NUL is dropped, so "abc\0" and "abc" give the same text.
                if (!token.text.empty() && token.text.back() == '\0')
                    token.text.pop_back();
                return true;
            }
            case kInteger: {
                uint32_t v = 0;
                if (!u32(v))
                    return truncated(error);
                token.kind = Tok::Integer;
                token.integer = v;
                token.number = v;
                return true;
            }
            case kGuid: {
                // All 16 bytes (4 + 2 + 2 + 8) are checked at once, so the reads below can ignore
                // their results.
                if (bytes_.size() - pos_ < 16)
                    return truncated(error);
                Guid& id = token.guid;
                uint16_t w = 0;
                u32(id.data1);
                u16(w);
                id.data2 = w;
                u16(w);
                id.data3 = w;
                std::memcpy(id.data4.data(), bytes_.data() + pos_, 8);
                pos_ += 8;
                token.kind = Tok::Guid;
                return true;
            }
            case kIntegerList:
            case kFloatList: {
                uint32_t count = 0;
                if (!u32(count))
                    return truncated(error);
                list_float_ = code == kFloatList;
                const uint64_t each = list_float_ ? float_bytes_ : 4;
                // Multiplied in 64 bits so a count near 2^32 cannot overflow; for example, 3
                // doubles need 24 bytes.
                if (uint64_t { count } * each > bytes_.size() - pos_) {
                    error = "a number list runs past the end of the file";
                    return false;
                }
                list_left_ = count;
                // Returns the list's first value at once; an empty list (count 0) falls through to
                // the next real token.
                return next(token, error);
            }
            case kOBrace:
                token.kind = Tok::OBrace;
                return true;
            case kCBrace:
                token.kind = Tok::CBrace;
                return true;
            case kOParen:
                token.kind = Tok::OParen;
                return true;
            case kCParen:
                token.kind = Tok::CParen;
                return true;
            case kOBracket:
                token.kind = Tok::OBracket;
                return true;
            case kCBracket:
                token.kind = Tok::CBracket;
                return true;
            case kOAngle:
                token.kind = Tok::OAngle;
                return true;
            case kCAngle:
                token.kind = Tok::CAngle;
                return true;
            case kDot:
                token.kind = Tok::Dot;
                return true;
            case kComma:
                token.kind = Tok::Comma;
                return true;
            case kSemicolon:
                token.kind = Tok::Semicolon;
                return true;
            default:
                break;
            }
            if (const char* word = keyword_text(code)) {
                token.kind = Tok::Name;
                token.text = word;
                return true;
            }
            // The offset is counted from the start of the file: back 2 bytes to the code just
            // read, plus the 16-byte header. A code starting at body offset 10 is reported at byte
            // 26.
            error = "unknown binary token " + std::to_string(code) + " at byte " + std::to_string(pos_ - 2 + 16);
            return false;
        }

        uint64_t remaining() const override { return bytes_.size() - pos_; }
        uint32_t bytes_per_value() const override { return 4; }

    private:
        static bool truncated(std::string& error)
        {
            error = "the file ends inside a token";
            return false;
        }

        // pos_ moves only on a successful read, so a failed read leaves the position unchanged.
        bool u16(uint16_t& v)
        {
            if (bytes_.size() - pos_ < 2)
                return false;
            v = plat::le::get_u16(bytes_, pos_);
            pos_ += 2;
            return true;
        }

        bool u32(uint32_t& v)
        {
            if (bytes_.size() - pos_ < 4)
                return false;
            v = plat::le::get_u32(bytes_, pos_);
            pos_ += 4;
            return true;
        }

        // The list's size was checked against the bytes left when it began.
        bool list_value(Token& token)
        {
            --list_left_;
            if (!list_float_) {
                uint32_t v = 0;
                u32(v);
                token.kind = Tok::Integer;
                token.integer = v;
                token.number = v;
                return true;
            }
            if (float_bytes_ == 8) {
                uint64_t lo = 0;
                uint32_t a = 0, b = 0;
                u32(a);
                u32(b);
                // Low half first, matching the file's little-endian order.
                lo = uint64_t { a } | uint64_t { b } << 32;
                token.number = std::bit_cast<double>(lo);
            } else {
                uint32_t a = 0;
                u32(a);
                token.number = std::bit_cast<float>(a);
            }
            token.kind = Tok::Float;
            // Float values also get an integer part truncated toward zero (2.7 gives 2, -2.7 gives
            // -2); outside about ±9.2e18, where converting to int64 is undefined, and for NaN,
            // which fails both comparisons, the integer is 0.
            token.integer = token.number >= -9.2e18 && token.number <= 9.2e18 ? static_cast<int64_t>(token.number) : 0;
            return true;
        }

        std::span<const uint8_t> bytes_;
        size_t pos_ = 0;
        uint32_t float_bytes_;
        uint32_t list_left_ = 0;
        bool list_float_ = false;
    };

} // namespace

std::unique_ptr<Lexer> make_binary_lexer(std::span<const uint8_t> body, bool double_floats)
{
    return std::make_unique<BinaryLexer>(body, double_floats);
}

} // namespace plat::xfile
