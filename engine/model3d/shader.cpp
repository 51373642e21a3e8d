/*
 * Wraps one platform effect object in CShader. The effect is compiled from generated source chosen
 * by a flag word, from a file, or from a memory buffer, and it replaces effect_ only when creation
 * succeeds. Every later call forwards to the effect and turns its result code into a bool, or
 * returns null for handles, and does nothing while no effect exists. All effects are created with
 * one shared binder that sends their vertex programs to the engine's current device. Device loss
 * and reset are passed straight to the effect.
 */
#include "engine/model3d/shader.h"

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/model3d/animation.h"
#include "engine/model3d/shader_source.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro_device.h"

#include <string>
#include <vector>

namespace gfx = plat::gfx;

namespace {

// Effects bind their pass programs on the engine's device.
class DeviceBinder final : public plat::fx::ProgramBinder {
public:
    // Fails with invalid_call instead of binding when the engine has no device yet.
    gfx::Result bind_vertex_program(std::shared_ptr<const gfx::VertexProgram> program) override
    {
        ZoroDevice* device = Zoro3D_GetDevice();
        return device ? device->set_vertex_program(std::move(program)) : gfx::res::invalid_call;
    }
};

// One instance, built on first call and handed to every effect this file creates.
DeviceBinder& Binder()
{
    static DeviceBinder binder;
    return binder;
}

bool Ok(gfx::Result r) { return gfx::succeeded(r); }

// Copies each engine matrix into device layout. A count of 0 yields an empty vector.
std::vector<gfx::Matrix> ToDevice(const CMatrix* matrices, uint32_t count)
{
    std::vector<gfx::Matrix> out(count);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = ToDeviceMatrix(matrices[i]);
    return out;
}

} // namespace

void CShader::OnLostDevice()
{
    if (effect_)
        effect_->on_lost_device();
}

void CShader::OnResetDevice()
{
    if (effect_)
        effect_->on_reset_device();
}

// Normalising first means the parameter flags and the generated source come from the same resolved
// word, so they describe the same shader.
bool CShader::CreateFromFlags(
    uint32_t flags, uint32_t maxFaceInfluences, uint32_t paletteSize, uint32_t* parameterFlags)
{
    const ShaderFlags normalised = ShaderNormaliseFlags(flags, maxFaceInfluences, paletteSize);
    if (parameterFlags)
        *parameterFlags = ShaderParameterFlagsOf(normalised);
    // Example: a flag word with no input bit is normalised to InputPlain, so the plain vertex
    // structure is generated.
    const std::string text = ShaderBuildSource(normalised, maxFaceInfluences, paletteSize);
    // The terminating zero is part of the data.
    return CreateFromMemory(text.c_str(), static_cast<uint32_t>(text.size() + 1));
}

bool CShader::CreateFromFile(const char* name)
{
    // FileLoad fills data and size. The buffer is freed after CreateFromMemory returns, whether or
    // not compilation succeeded.
    void* data = nullptr;
    uint32_t size = 0;
    if (!name || !FileLoad(name, &data, &size)) {
        LogPrintRed("エフェクトファイルの読み込みに失敗しました [ %s ]", name ? name : "");
        LogNewLine();
        return false;
    }
    const bool ok = CreateFromMemory(data, size);
    FileFree(data);
    return ok;
}

// On failure effect_ is left as it was, so a previously created effect stays in use. The
// compiler's error text is logged only when it is not empty.
bool CShader::CreateFromMemory(const void* data, uint32_t size)
{
    std::unique_ptr<plat::fx::Effect> effect;
    std::string errors;
    if (gfx::failed(plat::fx::create_effect(&Binder(), data, size, &effect, &errors))) {
        LogPrintRed("エフェクトの読み込みに失敗しました。");
        LogNewLine();
        if (!errors.empty()) {
            LogPrintRed("  -> Shader Compile Error [ %s ]", errors.c_str());
            LogNewLine();
        }
        return false;
    }
    effect_ = std::move(effect);
    return true;
}

// Each pass-control wrapper returns false without an effect, and otherwise true only when the
// effect's result code counts as success.
bool CShader::Begin(uint32_t* passes, uint32_t flags) { return effect_ && Ok(effect_->begin(passes, flags)); }
bool CShader::End() { return effect_ && Ok(effect_->end()); }
bool CShader::BeginPass(uint32_t pass) { return effect_ && Ok(effect_->begin_pass(pass)); }
bool CShader::EndPass() { return effect_ && Ok(effect_->end_pass()); }
bool CShader::CommitChanges() { return effect_ && Ok(effect_->commit_changes()); }

ShaderHandle CShader::GetParameterByName(const char* name)
{
    // The null first argument is passed through as the parent handle of the lookup.
    return effect_ ? effect_->get_parameter_by_name(nullptr, name) : nullptr;
}

ShaderHandle CShader::GetParameterBySemantic(const char* semantic)
{
    return effect_ ? effect_->get_parameter_by_semantic(nullptr, semantic) : nullptr;
}

bool CShader::SetBool(ShaderHandle p, bool value) { return effect_ && Ok(effect_->set_bool(p, value)); }
bool CShader::SetBoolArray(ShaderHandle p, const bool* values, uint32_t count)
{
    return effect_ && Ok(effect_->set_bool_array(p, values, count));
}
bool CShader::SetFloat(ShaderHandle p, float value) { return effect_ && Ok(effect_->set_float(p, value)); }
bool CShader::SetFloatArray(ShaderHandle p, const float* values, uint32_t count)
{
    return effect_ && Ok(effect_->set_float_array(p, values, count));
}
bool CShader::SetInt(ShaderHandle p, int32_t value) { return effect_ && Ok(effect_->set_int(p, value)); }
bool CShader::SetIntArray(ShaderHandle p, const int32_t* values, uint32_t count)
{
    return effect_ && Ok(effect_->set_int_array(p, values, count));
}
// Converts into a local device matrix and passes its address, so the effect never sees the
// engine's layout. A null matrix returns false and never reaches the effect.
bool CShader::SetMatrix(ShaderHandle p, const CMatrix* matrix)
{
    if (!effect_ || !matrix)
        return false;
    const gfx::Matrix m = ToDeviceMatrix(*matrix);
    return Ok(effect_->set_matrix(p, &m));
}
bool CShader::SetMatrixArray(ShaderHandle p, const CMatrix* matrices, uint32_t count)
{
    if (!effect_ || !matrices)
        return false;
    // Builds a temporary device-layout copy of all count matrices. That copy lives only for this
    // call.
    const std::vector<gfx::Matrix> m = ToDevice(matrices, count);
    return Ok(effect_->set_matrix_array(p, m.data(), count));
}
bool CShader::SetMatrixTranspose(ShaderHandle p, const CMatrix* matrix)
{
    if (!effect_ || !matrix)
        return false;
    const gfx::Matrix m = ToDeviceMatrix(*matrix);
    return Ok(effect_->set_matrix_transpose(p, &m));
}
bool CShader::SetMatrixTransposeArray(ShaderHandle p, const CMatrix* matrices, uint32_t count)
{
    if (!effect_ || !matrices)
        return false;
    const std::vector<gfx::Matrix> m = ToDevice(matrices, count);
    return Ok(effect_->set_matrix_transpose_array(p, m.data(), count));
}
bool CShader::SetString(ShaderHandle p, const char* value) { return effect_ && Ok(effect_->set_string(p, value)); }

// A null texture still reaches the effect as a null binding, rather than failing.
bool CShader::SetTexture(ShaderHandle p, CTexture* texture)
{
    if (!effect_)
        return false;
    if (!texture)
        return Ok(effect_->set_texture(p, nullptr));
    gfx::Texture* device = nullptr;
    // The device texture from GetTexture is released once set_texture returns. If GetTexture
    // leaves it null, the effect receives null and nothing is released.
    texture->GetTexture(&device);
    const bool ok = Ok(effect_->set_texture(p, device));
    if (device)
        device->release();
    return ok;
}

bool CShader::SetVector(ShaderHandle p, const gfx::Vec4* vector)
{
    return effect_ && Ok(effect_->set_vector(p, vector));
}
bool CShader::SetVectorArray(ShaderHandle p, const gfx::Vec4* vectors, uint32_t count)
{
    return effect_ && Ok(effect_->set_vector_array(p, vectors, count));
}
