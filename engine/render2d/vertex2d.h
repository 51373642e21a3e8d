#pragma once
#include <array>
#include <cstdint>

// The engine's screen-space vertex: pre-transformed position, ARGB colour and four texture
// coordinate sets. Always passed whole; a vertex type with n sets uses its first 20 + 8n bytes,
// with the flexible vertex format 0x44 + 0x100 n.
struct Vertex2D {
    struct TexCoord {
        float u = 0.0f, v = 0.0f;
    };
    float x = 0.0f, y = 0.0f, z = 0.0f, rhw = 1.0f;
    uint32_t colour = 0;
    std::array<TexCoord, 4> tex {};
};
static_assert(sizeof(Vertex2D) == 52, "Vertex2D is the 52-byte device vertex");

inline constexpr uint32_t kVertex2DFvfXyzRhwDiffuse = 0x044;
inline constexpr uint32_t kVertex2DFvf = 0x444; // all four sets
