/*
 * Keeps every shader that ZoroShader_Create built successfully in one list, held by a
 * function-local static, so the device loss and reset hooks, the per-shader release and the
 * release at exit can walk it. Creation allocates without throwing, builds the effect from the
 * flag word and lists the shader only on success; a failed build is released without ever being
 * listed. The remaining functions forward to the CShader behind a null check, and End also clears
 * the device's vertex and pixel shaders.
 */
#include "engine/model3d/zoro_shader.h"

#include "engine/core/log.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro_device.h"

#include <new>

namespace {

class CShaderList final : public CBaseList {
public:
    ~CShaderList() override = default;
};

// Lives for the whole run and holds no references of its own.
CShaderList& ShaderList()
{
    static CShaderList list;
    return list;
}

// Only the low 32 bits of the pointer fit the 0x%08X log field.
uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

} // namespace

CShader* ZoroShader_Create(uint32_t flags, uint32_t maxFaceInfluences, uint32_t paletteSize, uint32_t* parameterFlags)
{
    // Shaders are the last to hear of a lost device and the last to be restored.
    Zoro3D_RegisterDeviceHooks(Zoro3DModule::Shader, ZoroShader_OnLostDevice, ZoroShader_OnResetDevice);
    LogPrintBlue("ZoroShader_Create");
    auto* shader = new (std::nothrow) CShader;
    if (!shader) {
        LogPrint(" : ");
        LogPrintRed("エフェクトの作成に失敗しました。");
        LogNewLine();
        return nullptr;
    }
    // parameterFlags is written even when the build fails (the refusal test checks it is
    // non-zero), so a caller can read it either way.
    if (!shader->CreateFromFlags(flags, maxFaceInfluences, paletteSize, parameterFlags)) {
        shader->Release();
        return nullptr;
    }
    LogPrint(" : ");
    LogPrint("[ 0x%08X ] : ", Address(shader));
    LogPrintGreen("Complete");
    LogNewLine();
    ShaderList().InsertEnd(shader);
    return shader;
}

void ZoroShader_Release(CShader* shader)
{
    if (!shader)
        return;
    // Only the call that drops the last reference unlinks and logs, so the logged count is always
    // 1; with other holders the shader stays listed and nothing is printed.
    if (shader->GetRefCount() == 1) {
        // Only a listed shader is unlinked: erasing a stranger would cut the list.
        for (CBaseObject* o = ShaderList().GetTop(); o; o = CBaseList::GetNext(o))
            if (o == shader) {
                ShaderList().Erase(shader);
                break;
            }
        LogPrintRed("ZoroShader_Release");
        LogPrint(" : [ 0x%08X ] [Reference %u]", Address(shader), 1u);
        LogNewLine();
    }
    shader->Release();
}

void ZoroShader_OnLostDevice()
{
    for (CBaseObject* o = ShaderList().GetTop(); o; o = CBaseList::GetNext(o))
        static_cast<CShader*>(o)->OnLostDevice();
}

void ZoroShader_OnResetDevice()
{
    for (CBaseObject* o = ShaderList().GetTop(); o; o = CBaseList::GetNext(o))
        static_cast<CShader*>(o)->OnResetDevice();
}

void ZoroShader_ReleaseAll()
{
    // The head is taken before Clear empties the list, and each next link is read before its
    // object is destroyed, since o cannot be read after DestroyObject. The reference count is not
    // consulted, so held shaders go as well.
    CBaseObject* o = ShaderList().GetTop();
    ShaderList().Clear();
    while (o) {
        CBaseObject* next = CBaseList::GetNext(o);
        DestroyObject(o);
        o = next;
    }
}

bool ZoroShader_Begin(CShader* shader, uint32_t* passes)
{
    // A null shader returns false without touching passes.
    return shader && shader->Begin(passes, plat::fx::fx_do_not_save_shader_state);
}

void ZoroShader_End(CShader* shader)
{
    if (!shader)
        return;
    shader->End();
    // Without a device only the effect is ended.
    if (ZoroDevice* device = Zoro3D_GetDevice()) {
        device->set_pixel_shader(nullptr);
        device->set_vertex_program(nullptr);
    }
}

void ZoroShader_BeginPass(CShader* shader, uint32_t pass)
{
    if (shader)
        shader->BeginPass(pass);
}

void ZoroShader_EndPass(CShader* shader)
{
    if (shader)
        shader->EndPass();
}

void ZoroShader_CommitChanges(CShader* shader)
{
    if (shader)
        shader->CommitChanges();
}

void ZoroShader_SetFloat(CShader* shader, ShaderHandle parameter, float value)
{
    if (shader)
        shader->SetFloat(parameter, value);
}

void ZoroShader_SetFloatArray(CShader* shader, ShaderHandle parameter, const float* values, uint32_t count)
{
    if (shader)
        shader->SetFloatArray(parameter, values, count);
}

void ZoroShader_SetInt(CShader* shader, ShaderHandle parameter, int32_t value)
{
    if (shader)
        shader->SetInt(parameter, value);
}

void ZoroShader_SetMatrix(CShader* shader, ShaderHandle parameter, const CMatrix* matrix)
{
    if (shader)
        shader->SetMatrix(parameter, matrix);
}

void ZoroShader_SetMatrixArray(CShader* shader, ShaderHandle parameter, const CMatrix* matrices, uint32_t count)
{
    if (shader)
        shader->SetMatrixArray(parameter, matrices, count);
}

void ZoroShader_SetTexture(CShader* shader, ShaderHandle parameter, CTexture* texture)
{
    if (shader)
        shader->SetTexture(parameter, texture);
}

void ZoroShader_SetVector(CShader* shader, ShaderHandle parameter, const plat::gfx::Vec4* vector)
{
    if (shader)
        shader->SetVector(parameter, vector);
}

void ZoroShader_SetVectorArray(CShader* shader, ShaderHandle parameter, const plat::gfx::Vec4* vectors, uint32_t count)
{
    if (shader)
        shader->SetVectorArray(parameter, vectors, count);
}

uint32_t ZoroShader_GetCount() { return ShaderList().GetCount(); }
