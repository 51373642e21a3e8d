#pragma once
#include "platform/xfile/guid.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// The two forms of a .x file share one grammar; a lexer turns either form into the same tokens
// so that one parser reads both. Binary keywords come out as names with their text spelling
// ("template", "array", "DWORD", ...), and a binary number list comes out one number at a time,
// which is how such a list can run on from one member into the next.
namespace plat::xfile {

enum class Tok : uint8_t {
    End,
    Name,
    String,
    Integer,
    Float,
    Guid,
    OBrace,
    CBrace,
    OBracket,
    CBracket,
    OParen,
    CParen,
    OAngle,
    CAngle,
    Dot,
    Comma,
    Semicolon,
};

struct Token {
    Tok kind = Tok::End;
    std::string text; // Name and String
    int64_t integer = 0; // Integer (also set, truncated, for Float)
    double number = 0; // Float and Integer
    plat::xfile::Guid guid; // Guid
};

// Longest name or string the reader takes; longer ones refuse the file.
inline constexpr size_t kMaxNameBytes = 64 * 1024;

class Lexer {
public:
    virtual ~Lexer() = default;
    // False with a message on a malformed token; at the end of the input gives Tok::End.
    virtual bool next(Token& token, std::string& error) = 0;
    // Bytes not yet read, which bounds how many values can still follow.
    virtual uint64_t remaining() const = 0;
    // Fewest input bytes one number can take in this form.
    virtual uint32_t bytes_per_value() const = 0;
};

// body: the bytes after the 16-byte header.
std::unique_ptr<Lexer> make_text_lexer(std::span<const uint8_t> body);
// double_floats: the header said 0064, so float lists hold 8-byte values.
std::unique_ptr<Lexer> make_binary_lexer(std::span<const uint8_t> body, bool double_floats);

} // namespace plat::xfile
