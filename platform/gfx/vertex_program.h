#pragma once
#include "platform/gfx/types.h"

#include <array>
#include <cstdint>

// The programmable vertex stage of the software device. A program is native code that stands in
// for a compiled vertex shader: the device decodes every vertex of a draw through the bound
// vertex declaration into a ProgramInput, runs the program once on it, and rasterises what it
// writes into the ProgramOutput.
namespace plat::gfx {

using Float4 = std::array<float, 4>;

// The input registers by meaning. An element the declaration lacks reads as (0, 0, 0, 1), and so
// do the components a short element type leaves out. Usage indices above those kept here are
// decoded and dropped.
struct ProgramInput {
    static constexpr uint32_t kPositions = 2, kNormals = 2, kColors = 2, kTexcoords = 8;
    Float4 position[kPositions];
    Float4 normal[kNormals];
    Float4 blend_weight;
    Float4 blend_indices;
    Float4 color[kColors];
    Float4 texcoord[kTexcoords];
    Float4 psize;
    Float4 fog;
};

// What a program hands on: the clip-space position, the two colours (saturated; COLOR0 becomes
// the diffuse colour, COLOR1 the specular colour), texture coordinate sets 0 and 1 (x, y used)
// and the fog factor (saturated; 1 leaves a vertex clear of fog, 0 gives it the fog colour).
// A program that writes no fog factor leaves its vertices clear.
struct ProgramOutput {
    Float4 position {};
    Float4 color0 {};
    Float4 color1 {};
    Float4 texcoord[2] {};
    float fog = 1.0f;
};

class VertexProgram {
public:
    virtual ~VertexProgram() = default;
    virtual void run(const ProgramInput& in, ProgramOutput& out) const = 0;
};

} // namespace plat::gfx
