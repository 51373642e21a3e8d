#pragma once

#include <cstdint>
#include <string_view>

// Shift-JIS (code page 932) character reading. Every text in the engine and the game is Shift-JIS:
// a lead byte (0x81-0x9F, 0xE0-0xFE) and the byte after it make one double-byte character; any
// other byte, including the half-width katakana 0xA0-0xDF and 0xFF, is a character of its own.
//
// A lead byte that is the last byte of its text (followed by the terminator, or at the end of the
// view) counts as a one-byte character, so a walker never steps over the end of a string.

bool IsSjisLeadByte(uint8_t b);

// The character at p: (lead << 8) | trail for a double-byte character, else the byte.
uint16_t GetSjisCharCode(const char* p);

// Stores the character code at p in *code (when code is not null) and returns its length in bytes.
uint32_t GetSjisCode(const char* p, uint16_t* code);

// The same for the first character of a text that need not be terminated; 0 for an empty text.
uint32_t GetSjisCode(std::string_view text, uint16_t* code);
