#pragma once
#include "engine/core/matrix.h"
#include "engine/render2d/base_object.h"
#include "platform/fx/effect.h"
#include "platform/gfx/math3d.h"

#include <cstdint>
#include <memory>

class CTexture;

// A parameter handle of an effect; a parameter's name serves as one too.
using ShaderHandle = plat::fx::Handle;

// One effect: made from the engine's generated vertex shaders (a flag word), from effect text in
// a file or in memory. Every operation does nothing (false, null or 0) while no effect is made.
class CShader : public CBaseObject {
public:
    CShader() = default;

    virtual void OnLostDevice();
    virtual void OnResetDevice();
    // Writes *parameterFlags (when given) whether or not the effect then compiles.
    virtual bool CreateFromFlags(
        uint32_t flags, uint32_t maxFaceInfluences, uint32_t paletteSize, uint32_t* parameterFlags);
    virtual bool CreateFromFile(const char* name);
    virtual bool CreateFromMemory(const void* data, uint32_t size);
    virtual bool Begin(uint32_t* passes, uint32_t flags);
    virtual bool End();
    virtual bool BeginPass(uint32_t pass);
    virtual bool EndPass();
    virtual bool CommitChanges();
    virtual ShaderHandle GetParameterByName(const char* name);
    virtual ShaderHandle GetParameterBySemantic(const char* semantic);
    virtual bool SetBool(ShaderHandle parameter, bool value);
    virtual bool SetBoolArray(ShaderHandle parameter, const bool* values, uint32_t count);
    virtual bool SetFloat(ShaderHandle parameter, float value);
    virtual bool SetFloatArray(ShaderHandle parameter, const float* values, uint32_t count);
    virtual bool SetInt(ShaderHandle parameter, int32_t value);
    virtual bool SetIntArray(ShaderHandle parameter, const int32_t* values, uint32_t count);
    virtual bool SetMatrix(ShaderHandle parameter, const CMatrix* matrix);
    virtual bool SetMatrixArray(ShaderHandle parameter, const CMatrix* matrices, uint32_t count);
    virtual bool SetMatrixTranspose(ShaderHandle parameter, const CMatrix* matrix);
    virtual bool SetMatrixTransposeArray(ShaderHandle parameter, const CMatrix* matrices, uint32_t count);
    virtual bool SetString(ShaderHandle parameter, const char* value);
    // Null unbinds the parameter.
    virtual bool SetTexture(ShaderHandle parameter, CTexture* texture);
    virtual bool SetVector(ShaderHandle parameter, const plat::gfx::Vec4* vector);
    virtual bool SetVectorArray(ShaderHandle parameter, const plat::gfx::Vec4* vectors, uint32_t count);

    plat::fx::Effect* GetEffect() const { return effect_.get(); }
    // Puts an effect in place as a create would (tests hand in their own).
    void AdoptEffect(std::unique_ptr<plat::fx::Effect> effect) { effect_ = std::move(effect); }

protected:
    ~CShader() override = default;

private:
    std::unique_ptr<plat::fx::Effect> effect_;
};
