#pragma once
#include "platform/fx/effect.h"
#include "platform/gfx/vertex_program.h"

#include <vector>

namespace plat::fx {

// The parameter values a generated program reads, as committed by its effect. Matrices are rows
// of the row-vector convention: a position is multiplied from the left.
struct ProgramConstants {
    float transform[4][4] {};
    float extrusion = 0.0f;
    float fog[2] {};
    float fog_transform[4] {};
    float slide_u = 0.0f, slide_v = 0.0f;
    float diffuse[4] {};
    float morph = 0.0f;
    std::vector<float> bones; // palette x 4 rows x 3 columns
    float ambient[4] {};
    float light_specular[4] {};
    float light_direction[4][4] {};
    float light_color[4][4] {};
    float camera[4] {};
    float world_view[4][4] {};
};

// The generated vertex shader of one configuration, written out statement by statement in f32.
// Where the shader text leans on the shading language's own rules they are kept: a three-part
// vector times a 4 x 4 matrix (or the fog vector) uses the leading rows (or components), a bone
// matrix uses the three columns the palette declares, assignments to a narrower vector drop the
// trailing parts, and the blend indices arrive as a colour and are turned back into bytes.
class GeneratedProgram : public gfx::VertexProgram {
public:
    explicit GeneratedProgram(const Configuration& configuration);
    void run(const gfx::ProgramInput& in, gfx::ProgramOutput& out) const override;

    ProgramConstants constants;

private:
    Configuration c_;
};

} // namespace plat::fx
