#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::fx {

struct Token {
    std::string_view text;
    uint32_t line = 1;
};

// Splits effect text into identifiers, numbers and single punctuation characters, dropping
// whitespace and comments. The text ends at the first zero byte. False (with the error text) for
// a byte that belongs to no token or a comment left open.
bool tokenize(std::string_view text, std::vector<Token>& tokens, std::string* error);

} // namespace plat::fx
