#pragma once
#include "platform/gfx/math3d.h"
#include "platform/gfx/resources.h"
#include "platform/gfx/types.h"
#include "platform/gfx/vertex_program.h"

#include <cstdint>
#include <memory>
#include <string>

// Effects: a technique of passes whose vertex stage runs on the device, with named parameters.
//
// This is not a compiler. The engine only ever makes the vertex-shader effects its own generator
// writes, so create_effect recognises exactly those texts (comments and whitespace aside): it
// matches them piece by piece against its copy of the generator's pieces, and the configuration
// it finds picks a native program written statement by statement from the same pieces. Any other
// text, and compiled effect data, is refused with an error text naming the first line it could
// not match.
namespace plat::fx {

using gfx::Result;

// A parameter handle: either a parameter's name or a handle the effect handed out (which is the
// effect's own copy of the name).
using Handle = const char*;

enum class InputKind : uint32_t { Plain, Morph, Skinned };
enum class ColourKind : uint32_t { Material, Lights };
enum class CoordinateKind : uint32_t { Slide, SphereReflection, ScreenProjection };

// What a recognised text asks for.
struct Configuration {
    InputKind input = InputKind::Plain;
    uint32_t influences = 0; // 1-4 for skinned input, else 0
    uint32_t palette = 0; // bone matrices, 1-32 for skinned input, else 0
    ColourKind colour = ColourKind::Material;
    bool specular = false;
    CoordinateKind coordinates = CoordinateKind::Slide;
    bool operator==(const Configuration&) const = default;
};

// Where an effect's pass puts its vertex program: the engine hands in its device.
class ProgramBinder {
public:
    virtual ~ProgramBinder() = default;
    virtual Result bind_vertex_program(std::shared_ptr<const gfx::VertexProgram> program) = 0;
};

// Flags of begin.
inline constexpr uint32_t fx_do_not_save_state = 0x1;
inline constexpr uint32_t fx_do_not_save_shader_state = 0x2;
inline constexpr uint32_t fx_do_not_save_sampler_state = 0x4;

class Effect {
public:
    virtual ~Effect() = default;

    virtual Result on_lost_device() = 0;
    virtual Result on_reset_device() = 0;

    // begin .. end brackets the passes; begin_pass binds the pass's program with the parameter
    // values as they are then, and commit_changes hands later values to it.
    virtual Result begin(uint32_t* passes, uint32_t flags) = 0;
    virtual Result end() = 0;
    virtual Result begin_pass(uint32_t pass) = 0;
    virtual Result end_pass() = 0;
    virtual Result commit_changes() = 0;

    // Top-level parameters only: a non-null parent finds nothing. Null when there is none.
    virtual Handle get_parameter_by_name(Handle parent, const char* name) const = 0;
    virtual Handle get_parameter_by_semantic(Handle parent, const char* semantic) const = 0;

    // Setters fail with invalid_call for a name the effect does not declare, or for a value the
    // parameter cannot hold.
    virtual Result set_bool(Handle parameter, bool value) = 0;
    virtual Result set_bool_array(Handle parameter, const bool* values, uint32_t count) = 0;
    virtual Result set_int(Handle parameter, int32_t value) = 0;
    virtual Result set_int_array(Handle parameter, const int32_t* values, uint32_t count) = 0;
    virtual Result set_float(Handle parameter, float value) = 0;
    virtual Result set_float_array(Handle parameter, const float* values, uint32_t count) = 0;
    virtual Result set_matrix(Handle parameter, const gfx::Matrix* matrix) = 0;
    virtual Result set_matrix_array(Handle parameter, const gfx::Matrix* matrices, uint32_t count) = 0;
    virtual Result set_matrix_transpose(Handle parameter, const gfx::Matrix* matrix) = 0;
    virtual Result set_matrix_transpose_array(Handle parameter, const gfx::Matrix* matrices, uint32_t count) = 0;
    virtual Result set_string(Handle parameter, const char* value) = 0;
    virtual Result set_texture(Handle parameter, gfx::Texture* texture) = 0;
    virtual Result set_vector(Handle parameter, const gfx::Vec4* vector) = 0;
    virtual Result set_vector_array(Handle parameter, const gfx::Vec4* vectors, uint32_t count) = 0;

    // The configuration of the recognised text (for tests).
    virtual const Configuration& configuration() const = 0;
};

// Makes an effect from effect text (or refuses compiled data, whose first dword is 0xFEFF0901).
// On failure the result is negative, *effect stays null and *errors (when given) holds the
// error text.
Result create_effect(
    ProgramBinder* binder, const void* data, uint32_t size, std::unique_ptr<Effect>* effect, std::string* errors);

// Only the recognition step: the configuration of a generated text, or false with the error text.
bool recognise_effect_text(const void* data, uint32_t size, Configuration* configuration, std::string* errors);

} // namespace plat::fx
