// The model's selection-based setters, its lookups and its queries.
#include "engine/model3d/material.h"
#include "engine/model3d/model.h"
#include "engine/model3d/zoro_shader.h"

#include <iterator>
#include <strings.h>
#include <vector>

namespace {

// Vertex input bits of the generated shaders.
constexpr uint32_t kShaderInputPlain = 0x1;
constexpr uint32_t kShaderInputMorph = 0x2;
constexpr uint32_t kShaderInputSkinned = 0x4;

// Texture-coordinate source, colour source and specular bits of the nine shader types.
constexpr uint32_t kShaderTypeBits[]
    = { 0x100400, 0x200400, 0x400400, 0x100800, 0x200800, 0x400800, 0x101800, 0x201800, 0x401800 };

// The index of the first entry whose name matches, ignoring case; null entries are skipped. A null
// name, or a name with no match, gives -1.
template <class T> int32_t FindByName(const std::vector<T*>& array, const char* name)
{
    if (!name)
        return -1;
    for (size_t i = 0; i < array.size(); ++i)
        if (array[i] && strcasecmp(array[i]->GetName(), name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

} // namespace

// An index inside the array selects that one mesh, and does nothing if its slot is null. Any other
// index, negative or too large, selects every non-null mesh.
template <class Fn> void CModel::ForMeshes(int32_t mesh, Fn&& fn)
{
    if (mesh >= 0 && static_cast<size_t>(mesh) < meshes_.size()) {
        if (meshes_[static_cast<size_t>(mesh)])
            fn(meshes_[static_cast<size_t>(mesh)]);
        return;
    }
    for (CBaseMesh* m : meshes_)
        if (m)
            fn(m);
}

// Applies the mesh selection of ForMeshes. Within each mesh, a material index inside that mesh's
// count selects one material; any other index selects all of them. For example, material 5 on a
// mesh with 2 materials visits both.
template <class Fn> void CModel::ForMaterials(int32_t mesh, int32_t material, Fn&& fn)
{
    ForMeshes(mesh, [&](CBaseMesh* m) {
        const uint32_t count = m->GetMaterialCount();
        const bool one = material >= 0 && static_cast<uint32_t>(material) < count;
        for (uint32_t i = one ? static_cast<uint32_t>(material) : 0;
             i < (one ? static_cast<uint32_t>(material) + 1 : count); ++i) {
            CMaterial* selected = nullptr;
            // The reference the query returns is released right after fn, so fn must not keep the
            // pointer.
            if (m->QueryMaterialByIndex(i, ClassIdMaterial, &selected) && selected) {
                fn(selected);
                selected->Release();
            }
        }
    });
}

// Each of this model's frames shares with at most one frame of the other model: the inner loop
// stops at the first frame of the other that accepts.
void CModel::ShareAnimation(CModel* other)
{
    if (!other || other == this)
        return;
    for (CFrame* f : frames_)
        for (CFrame* g : other->frames_)
            if (f && g && f->ShareAnimation(g))
                break;
}

// Works like ShareAnimation, passing the destination and source indices to each frame.
void CModel::ShareAnimationIndex(CModel* other, uint32_t destination, uint32_t source)
{
    if (!other || other == this)
        return;
    for (CFrame* f : frames_)
        for (CFrame* g : other->frames_)
            if (f && g && f->ShareAnimationIndex(g, destination, source))
                break;
}

void CModel::CopyAnimationIndex(uint32_t destination, uint32_t source)
{
    for (CFrame* f : frames_)
        if (f)
            f->CopyAnimationIndex(destination, source);
}

bool CModel::IsSkinnedMesh(uint32_t mesh)
{
    if (mesh < meshes_.size() && meshes_[mesh])
        return meshes_[mesh]->IsSkinned();
    return true;
}

// An index out of range, or a null set, gives 0.
uint32_t CModel::GetAnimationSetValue(uint32_t set)
{
    return set < sets_.size() && sets_[set] ? sets_[set]->GetValue() : 0;
}

int32_t CModel::FindFrame(const char* name) { return FindByName(frames_, name); }
int32_t CModel::FindMesh(const char* name) { return FindByName(meshes_, name); }
int32_t CModel::FindAnimationSet(const char* name) { return FindByName(sets_, name); }

void CModel::SetMaterialStateEnable(bool enable, int32_t mesh, int32_t material)
{
    ForMaterials(mesh, material, [&](CMaterial* m) { m->SetStateEnable(enable); });
}

void CModel::SetShaderType(uint32_t type, int32_t mesh)
{
    ForMeshes(mesh, [&](CBaseMesh* m) {
        // Skinning takes precedence over morphing, and morphing over plain input. For example,
        // type 4 on a morph mesh gives 0x2 | 0x200800 = 0x200802. A type of 9 or more adds only
        // the input bit.
        uint32_t flags = m->IsSkinned() ? kShaderInputSkinned : m->IsMorph() ? kShaderInputMorph : kShaderInputPlain;
        if (type < std::size(kShaderTypeBits))
            flags |= kShaderTypeBits[type];
        uint32_t parameterFlags = 0;
        // The shader is built for this mesh's face influences and palette size, so each mesh may
        // get a different shader.
        CShader* shader = ZoroShader_Create(flags, m->GetMaxFaceInfluences(), m->GetPaletteSize(), &parameterFlags);
        m->SetShader(shader, parameterFlags);
        // The reference from ZoroShader_Create is dropped once the mesh has been given the shader.
        ZoroShader_Release(shader);
    });
}

void CModel::SetShader(CShader* shader, int32_t mesh, uint32_t parameterFlags)
{
    // A null shader changes nothing.
    if (!shader)
        return;
    ForMeshes(mesh, [&](CBaseMesh* m) { m->SetShader(shader, parameterFlags); });
}

void CModel::SetTexture(uint32_t stage, CTexture* texture, int32_t mesh, int32_t material)
{
    ForMeshes(mesh, [&](CBaseMesh* m) { m->SetTexture(stage, texture, material); });
}

void CModel::SetDiffuseAlpha(float alpha, int32_t mesh, int32_t material)
{
    ForMeshes(mesh, [&](CBaseMesh* m) { m->SetDiffuseAlpha(alpha, material); });
}

void CModel::SetDiffuseRGB(float red, float green, float blue, int32_t mesh, int32_t material)
{
    ForMeshes(mesh, [&](CBaseMesh* m) { m->SetDiffuseRGB(red, green, blue, material); });
}

void CModel::SetVertexExtrusion(float value, int32_t mesh)
{
    ForMeshes(mesh, [&](CBaseMesh* m) { m->SetVertexExtrusion(value); });
}

void CModel::SetSlideTextureU(float value, int32_t mesh)
{
    ForMeshes(mesh, [&](CBaseMesh* m) { m->SetSlideTextureU(value); });
}

void CModel::SetSlideTextureV(float value, int32_t mesh)
{
    ForMeshes(mesh, [&](CBaseMesh* m) { m->SetSlideTextureV(value); });
}

void CModel::SetMorphWeight(float value, int32_t mesh)
{
    ForMeshes(mesh, [&](CBaseMesh* m) { m->SetMorphWeight(value); });
}

// Both indices must be in range. No index selects all meshes here, unlike ForMeshes.
void CModel::SetMorphTarget(int32_t mesh, CModel* other, int32_t otherMesh)
{
    if (!other || mesh < 0 || otherMesh < 0 || static_cast<size_t>(mesh) >= meshes_.size()
        || static_cast<size_t>(otherMesh) >= other->meshes_.size())
        return;
    CBaseMesh* target = meshes_[static_cast<size_t>(mesh)];
    CBaseMesh* source = other->meshes_[static_cast<size_t>(otherMesh)];
    if (target && source)
        target->SetMorphTarget(source);
}

void CModel::SetStyle(const CStyle& style) { CStyle::Set(style); }

void CModel::GetStyle(CStyle& style) { CStyle::Get(style); }

void CModel::SetMeshFlags(uint8_t value, uint8_t mask, int32_t mesh)
{
    // A non-negative index past the end changes nothing, where ForMeshes would otherwise apply it
    // to all meshes. Negative indices still select every mesh.
    if (mesh >= 0 && static_cast<size_t>(mesh) >= meshes_.size())
        return;
    ForMeshes(mesh, [&](CBaseMesh* m) { m->SetFlags(value, mask); });
}

uint8_t CModel::GetMeshFlags(int32_t mesh)
{
    // An index out of range, or a null mesh, reads as 0.
    if (mesh < 0 || static_cast<size_t>(mesh) >= meshes_.size() || !meshes_[static_cast<size_t>(mesh)])
        return 0;
    return meshes_[static_cast<size_t>(mesh)]->GetFlags();
}

void CModel::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value, int32_t mesh, int32_t material)
{
    ForMaterials(mesh, material, [&](CMaterial* m) { m->SetTextureStageState(stage, state, value); });
}

void CModel::SetSamplerState(uint32_t stage, uint32_t state, uint32_t value, int32_t mesh, int32_t material)
{
    ForMaterials(mesh, material, [&](CMaterial* m) { m->SetSamplerState(stage, state, value); });
}

void CModel::SetBlendingType(uint32_t type, int32_t mesh, int32_t material)
{
    ForMaterials(mesh, material, [&](CMaterial* m) { m->SetBlendingType(type); });
}

void CModel::SetFilterEnable(bool enable, int32_t mesh, int32_t material)
{
    ForMaterials(mesh, material, [&](CMaterial* m) { m->SetFilterEnable(enable); });
}

void CModel::SetColorkeyEnable(bool enable, int32_t mesh, int32_t material)
{
    ForMaterials(mesh, material, [&](CMaterial* m) { m->SetColorkeyEnable(enable); });
}

void CModel::SetZTestEnable(bool enable, int32_t mesh, int32_t material)
{
    ForMaterials(mesh, material, [&](CMaterial* m) { m->SetZTestEnable(enable); });
}

void CModel::SetZWriteEnable(bool enable, int32_t mesh, int32_t material)
{
    ForMaterials(mesh, material, [&](CMaterial* m) { m->SetZWriteEnable(enable); });
}

// Only the mesh and frame class ids are looked up; any other id, an index out of range, a null
// entry or a null out gives false. A reference is added before the object is handed out.
bool CModel::QueryByIndex(uint32_t index, const CClassId& id, CBaseObject** out)
{
    CBaseObject* found = nullptr;
    if (id.IsEqual(ClassIdBaseMesh) && index < meshes_.size())
        found = meshes_[index];
    else if (id.IsEqual(ClassIdFrame) && index < frames_.size())
        found = frames_[index];
    if (!found || !out)
        return false;
    found->AddRef();
    *out = found;
    return true;
}

// The reference is added to the mesh or frame that owns the matrix, not to the matrix. Meshes give
// their CBaseFrame matrix.
bool CModel::QueryMatrixByIndex(uint32_t index, const CClassId& id, CMatrix** out)
{
    if (!out)
        return false;
    CMatrix* matrix = nullptr;
    CBaseObject* owner = nullptr;
    if (id.IsEqual(ClassIdBaseMesh) && index < meshes_.size() && meshes_[index]) {
        owner = meshes_[index];
        matrix = meshes_[index]->CBaseFrame::GetMatrix();
    } else if (id.IsEqual(ClassIdFrame) && index < frames_.size() && frames_[index]) {
        owner = frames_[index];
        matrix = frames_[index]->GetMatrix();
    }
    if (!owner)
        return false;
    owner->AddRef();
    *out = matrix;
    return true;
}

// The name lookup ignores case and takes the first match, then QueryByIndex adds the reference; a
// class id that is neither mesh nor frame gives false.
bool CModel::QueryByName(const char* name, const CClassId& id, CBaseObject** out)
{
    int32_t index = -1;
    if (id.IsEqual(ClassIdBaseMesh))
        index = FindMesh(name);
    else if (id.IsEqual(ClassIdFrame))
        index = FindFrame(name);
    return index >= 0 && QueryByIndex(static_cast<uint32_t>(index), id, out);
}
