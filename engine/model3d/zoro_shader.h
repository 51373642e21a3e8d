#pragma once
#include "engine/model3d/shader.h"

#include <cstdint>

// The module of the generated shaders: every shader ZoroShader_Create made, in one list that the
// device-loss hooks and the release at exit walk, and flat functions around the shader calls.
// Every function but ZoroShader_Create does nothing for a null shader.

CShader* ZoroShader_Create(uint32_t flags, uint32_t maxFaceInfluences, uint32_t paletteSize, uint32_t* parameterFlags);
void ZoroShader_Release(CShader* shader);
void ZoroShader_OnLostDevice();
void ZoroShader_OnResetDevice();
void ZoroShader_ReleaseAll();
// Begins with the device's shader state left as the passes leave it.
bool ZoroShader_Begin(CShader* shader, uint32_t* passes);
// Ends and clears the vertex and pixel shaders from the device.
void ZoroShader_End(CShader* shader);
void ZoroShader_BeginPass(CShader* shader, uint32_t pass);
void ZoroShader_EndPass(CShader* shader);
void ZoroShader_CommitChanges(CShader* shader);
void ZoroShader_SetFloat(CShader* shader, ShaderHandle parameter, float value);
void ZoroShader_SetFloatArray(CShader* shader, ShaderHandle parameter, const float* values, uint32_t count);
void ZoroShader_SetInt(CShader* shader, ShaderHandle parameter, int32_t value);
void ZoroShader_SetMatrix(CShader* shader, ShaderHandle parameter, const CMatrix* matrix);
void ZoroShader_SetMatrixArray(CShader* shader, ShaderHandle parameter, const CMatrix* matrices, uint32_t count);
void ZoroShader_SetTexture(CShader* shader, ShaderHandle parameter, CTexture* texture);
void ZoroShader_SetVector(CShader* shader, ShaderHandle parameter, const plat::gfx::Vec4* vector);
void ZoroShader_SetVectorArray(CShader* shader, ShaderHandle parameter, const plat::gfx::Vec4* vectors, uint32_t count);

// The listed shaders in creation order (tests).
uint32_t ZoroShader_GetCount();
