#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Writes the compressed form that LzssDecode and LzssDecodeStream read (see lzss.h). Used by the
// tests and by the tool that builds resource packs; the engine itself only reads this format.

// A headerless stream that decodes to exactly the input.
std::vector<uint8_t> LzssEncodeStream(std::span<const uint8_t> data);

// A whole block: "LZSS", the input size as a little-endian u32, then the stream.
std::vector<uint8_t> LzssEncodeBlock(std::span<const uint8_t> data);
