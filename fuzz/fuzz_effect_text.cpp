// Effect texts reach the engine from files (CShader::CreateFromFile) as well as from its own
// generator: any bytes must be refused with an error text, or give an effect whose program runs.

#include "fuzz/fuzz_entry.h"
#include "platform/fx/effect.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class NullBinder : public plat::fx::ProgramBinder {
public:
    plat::gfx::Result bind_vertex_program(std::shared_ptr<const plat::gfx::VertexProgram> p) override
    {
        program = std::move(p);
        return plat::gfx::res::ok;
    }
    std::shared_ptr<const plat::gfx::VertexProgram> program;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    NullBinder binder;
    std::unique_ptr<plat::fx::Effect> effect;
    std::string errors;
    const auto result = plat::fx::create_effect(&binder, data, static_cast<uint32_t>(size), &effect, &errors);
    if (plat::gfx::failed(result)) {
        if (effect || errors.empty())
            std::abort();
        return 0;
    }
    uint32_t passes = 0;
    if (plat::gfx::failed(effect->begin(&passes, 0)) || passes != 1 || plat::gfx::failed(effect->begin_pass(0))
        || !binder.program)
        std::abort();
    plat::gfx::ProgramInput in {};
    in.blend_indices = { 1.0f, 1.0f, 1.0f, 1.0f };
    plat::gfx::ProgramOutput out;
    binder.program->run(in, out);
    effect->end_pass();
    effect->end();
    return 0;
}
