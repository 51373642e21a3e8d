#pragma once

#include <cstddef>
#include <cstdint>

// The engine's compressed data. A block is the bytes "LZSS", the decoded size as a little-endian
// u32, and the stream. The stream is groups of one flag byte and eight items, flag bits read least
// significant first: 1 is a literal byte, 0 a two-byte reference b0 b1 into a 4096-byte ring, at
// position b0 | ((b1 & 0xF0) << 4) for (b1 & 0x0F) + 3 bytes. The ring starts zeroed with the
// write position at 0xFF0. The stream has no end marker: the decoded size ends it, possibly in the
// middle of a group or a reference.
//
// The data comes from files, so every decoder is bounded by the input length as well as the output
// size: a stream that runs out early fails cleanly instead of reading past its end.

inline constexpr std::size_t kLzssHeaderSize = 8;

// True when the data is at least a header long and begins with "LZSS".
bool LzssHasSignature(const void* data, std::size_t size);

// The decoded size from the header, or -1 when the block has no valid header (shorter than the
// header, no signature, or a size of 2^31 bytes or more).
int32_t LzssGetSize(const void* block, std::size_t blockSize);

// Expands a block into out, which must hold the decoded size. False when the header is invalid,
// the decoded size is 0 or larger than outSize, or the stream ends before the decoded size is
// reached. The output is untouched when the header is rejected and partly written when the stream
// is truncated.
bool LzssDecode(const void* block, std::size_t blockSize, void* out, std::size_t outSize);

// Expands a headerless stream into exactly outSize bytes (the form the LAG image archive stores).
// False when the stream ends before outSize bytes are produced; bytes after that point are ignored.
bool LzssDecodeStream(const void* stream, std::size_t streamSize, void* out, std::size_t outSize);
