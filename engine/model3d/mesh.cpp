/*
 * Loads and draws two kinds of mesh. CMesh optimises the platform mesh, keeps its attribute table
 * and converts it to the static source format. CBoneMesh copies the skin, converts the mesh to an
 * indexed-blended one, rewrites each bone combination's face and vertex ranges from the optimised
 * table, keeps the bone offsets and picks a vertex type from the maximum influences. Rendering
 * binds the buffers, sends the shader parameters through SendShaderParameters and asks each
 * range's material to draw within the shader passes. All skinned meshes share one file-level
 * palette, so a combination's matrices are written and uploaded just before its draw; LinkBones
 * must run first for the bones to bend anything.
 */
#include "engine/model3d/mesh.h"

#include "engine/core/log.h"
#include "engine/model3d/camera.h"
#include "engine/model3d/zoro_shader.h"
#include "engine/render2d/zoro3d.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace pm = plat::mesh;

namespace {

// Source formats the conversions clone to: position, normal, colour and one set of coordinates,
// the skinned one with three weights and four index bytes after the position.
constexpr uint32_t kStaticFormat = 0x152;
constexpr uint32_t kSkinnedFormat = 0x115C;

// Parameter flags of the generated shaders.
constexpr uint32_t kParamTransform = 0x1;
constexpr uint32_t kParamWorld = 0x2;
constexpr uint32_t kParamWorldView = 0x4;
constexpr uint32_t kParamBones = 0x8;
constexpr uint32_t kParamLights = 0x10;
constexpr uint32_t kParamSlide = 0x40;
constexpr uint32_t kParamExtrusion = 0x80;
constexpr uint32_t kParamMorph = 0x100;
constexpr uint32_t kParamCamera = 0x200;
constexpr uint32_t kParamFog = 0x800;

// One palette for every skinned mesh, rewritten before each combination is drawn.
CMatrix bonePalette[CBoneMesh::kMaxPalette];

// Reads four consecutive floats, so the pointer must have at least four behind it.
plat::gfx::Vec4 Vec4Of(const float* f) { return { f[0], f[1], f[2], f[3] }; }

// The parameters a mesh's shader reads, for a world matrix (the identity for skinned meshes,
// whose palette already places them in the world).
void SendShaderParameters(CShader* shader, uint32_t flags, const CMatrix& world, float slideU, float slideV,
    float extrusion, float morphWeight)
{
    CMatrix view, viewProjection;
    // worldView is the product world x view, with world first; fog depth and mWorldView are both
    // taken from it.
    CameraGetMatrices(nullptr, &view, &viewProjection, nullptr);
    const CMatrix worldView = world * view;
    if (flags & kParamFog) {
        float start = 0, end = 0, density = 0;
        Zoro3D_GetFogParameter(&start, &end, &density);
        // A fog that ends where it starts (or before) would divide by nothing: no fog then.
        float fog[2] = { 0.0f, 1.0f };
        // Example: start 10 and end 50 give fog[0] = -1/40 = -0.025 and fog[1] = 50/40 = 1.25, so
        // a depth d maps to 1.25 - d/40, which is 1 at depth 10 and 0 at depth 50.
        if (end > start) {
            fog[0] = -1.0f / (end - start);
            fog[1] = end / (end - start);
        }
        ZoroShader_SetFloatArray(shader, "FogParameter", fog, 2);
        // The third column of worldView, dotted with a local position in homogeneous form, gives
        // that point's view-space depth.
        const plat::gfx::Vec4 depth { worldView.m[0][2], worldView.m[1][2], worldView.m[2][2], worldView.m[3][2] };
        ZoroShader_SetVector(shader, "FogTransform", &depth);
    }
    if (flags & kParamSlide) {
        ZoroShader_SetFloat(shader, "SlideTextureU", slideU);
        ZoroShader_SetFloat(shader, "SlideTextureV", slideV);
    }
    if (flags & kParamExtrusion)
        ZoroShader_SetFloat(shader, "VertexExtrusion", extrusion);
    if (flags & kParamMorph)
        ZoroShader_SetFloat(shader, "MorphWeight", morphWeight);
    CMatrix inverse;
    // The inverse of the world matrix is computed only when the camera or light parameters need
    // it.
    if (flags & (kParamCamera | kParamLights))
        inverse.InverseFrom(world);
    if (flags & kParamCamera) {
        float p[3] = {};
        CameraGetPosition(-1, p);
        CVector3D local;
        // The camera position is carried into the mesh's local space, so the shader can compare it
        // with untransformed vertices.
        local.TransformCoordFrom(CVector3D { p[0], p[1], p[2] }, inverse);
        const plat::gfx::Vec4 camera { local.x, local.y, local.z, 1.0f };
        ZoroShader_SetVector(shader, "vCameraPos", &camera);
    }
    if (flags & kParamTransform) {
        // The matrices are multiplied world first, then view-projection, the same order used for
        // worldView.
        const CMatrix transform = world * viewProjection;
        ZoroShader_SetMatrix(shader, "mTransform", &transform);
    }
    if (flags & kParamWorld)
        ZoroShader_SetMatrix(shader, "mWorld", &world);
    if (flags & kParamWorldView)
        ZoroShader_SetMatrix(shader, "mWorldView", &worldView);
    if (flags & kParamLights) {
        float block[kLightParameterFloats];
        LightShaderParameter(block);
        CMatrix turn = world;
        // The translation is cleared so that the inverse undoes only turn and scale; directions
        // are vectors and must not be shifted.
        turn.m[3][0] = turn.m[3][1] = turn.m[3][2] = 0;
        CMatrix unturn;
        unturn.InverseFrom(turn);
        plat::gfx::Vec4 directions[kLightCount], colours[kLightCount];
        for (uint32_t i = 0; i < kLightCount; ++i) {
            CVector3D d;
            // Floats 4i to 4i+2 of the block hold light i's direction. It is normalised again
            // because the inverse can carry a scale. Light 1's direction, for example, is read
            // from floats 4 to 6 and its colour from floats 20 to 23.
            d.TransformNormalFrom(CVector3D { block[4 * i], block[4 * i + 1], block[4 * i + 2] }, unturn).Normalize();
            directions[i] = { d.x, d.y, d.z, 0.0f };
            colours[i] = Vec4Of(block + 16 + 4 * i);
        }
        // The block keeps the ambient at float 36 and the specular at float 32.
        const plat::gfx::Vec4 ambient = Vec4Of(block + 36);
        const plat::gfx::Vec4 specular = Vec4Of(block + 32);
        ZoroShader_SetVector(shader, "LightAmbient", &ambient);
        ZoroShader_SetVector(shader, "LightSpecular", &specular);
        ZoroShader_SetVectorArray(shader, "LightColor", colours, kLightCount);
        ZoroShader_SetVectorArray(shader, "LightDirection", directions, kLightCount);
    }
}

// A range naming a material the mesh does not have draws nothing; the load says so once.
void ReportMissingMaterials(const char* mesh, uint32_t materials, std::initializer_list<uint32_t> attributes)
{
    // Stops after the first attribute that names no material. Callers pass one attribute per call,
    // so every bad range is logged: with 3 materials, attribute 3 is logged as 3 / 3.
    for (uint32_t attribute : attributes)
        if (attribute >= materials) {
            LogPrintRed("マテリアル番号が範囲外です [ %s ] [ %u / %u ]", mesh, attribute, materials);
            LogNewLine();
            return;
        }
}

} // namespace

// Gives the shared palette, which holds whatever the most recent skinned combination wrote into
// it.
const CMatrix* BoneMeshGetPalette() { return bonePalette; }

// ---- CMesh ----------------------------------------------------------------------------------

CMesh::CMesh(uint16_t vsMajor, uint16_t vsMinor)
    : CBaseMesh(vsMajor, vsMinor)
{
}

// The skin and adjacency arguments are not used. OptimizeMesh runs before the attribute table is
// read, because the table describes the faces in their optimised order; vertex type 0 is the
// first, unskinned layout.
bool CMesh::LoadMesh(pm::Mesh& mesh, const pm::SkinInfo*, const uint32_t*)
{
    OptimizeMesh(mesh);
    const std::vector<pm::AttributeRange>& table = mesh.attribute_table();
    vertexType_ = 0;
    return ConvertMesh(mesh, table.data(), static_cast<uint32_t>(table.size()));
}

bool CMesh::ConvertMesh(const pm::Mesh& mesh, const AttributeRange* ranges, uint32_t count)
{
    // The ranges are replaced before conversion is tried, so a failed conversion still leaves the
    // new ranges in place.
    ranges_.assign(ranges, ranges + count);
    if (!ConvertGeometry(mesh, kStaticFormat))
        return false;
    for (const AttributeRange& range : ranges_)
        ReportMissingMaterials(GetName(), GetMaterialCount(), { range.attribute });
    return true;
}

// With a null parent, the world matrix keeps its previous value, and the volume and following
// meshes are updated from it.
void CMesh::UpdateTransform(const CMatrix* parent, const CMatrix* root)
{
    if (parent)
        world_ = *parent;
    UpdateWorldVolume();
    TransformFollowing(parent, root);
}

void CMesh::SetShaderParameter(const CMatrix* world)
{
    // A null world falls back to the mesh's own world matrix.
    SendShaderParameters(shader_, parameterFlags_, world ? *world : world_, slideU_, slideV_, extrusion_, morphWeight_);
}

uint32_t CMesh::Render()
{
    // Any nonzero flag skips this mesh and also the meshes that follow it, since this returns
    // before RenderFollowing.
    if (flags_ != 0)
        return 0;
    uint32_t drawn = 0;
    // Culling and missing buffers skip only this mesh's own draw; the following meshes are still
    // rendered below.
    if (vertices_ && indices_ && CameraIsVisible(&worldVolume_)) {
        vertices_->Apply();
        indices_->SetIndices();
        Zoro3D_SetVertexProcessing(vsMajor_, vsMinor_);
        SetShaderParameter(&world_);
        uint32_t passes = 0;
        // Passes form the outer loop and ranges the inner one, so each pass draws every range. A
        // shader that fails to begin draws nothing here.
        if (ZoroShader_Begin(shader_, &passes)) {
            for (uint32_t pass = 0; pass < passes; ++pass) {
                ZoroShader_BeginPass(shader_, pass);
                // Ranges whose attribute has no material are skipped.
                for (const AttributeRange& range : ranges_)
                    if (CMaterial* material = GetMaterial(range.attribute))
                        drawn += material->DrawSubset(parameterFlags_, shader_, &range);
                ZoroShader_EndPass(shader_);
            }
            ZoroShader_End(shader_);
        }
    }
    return drawn + RenderFollowing();
}

// ---- CBoneMesh ------------------------------------------------------------------------------

CBoneMesh::CBoneMesh(uint16_t vsMajor, uint16_t vsMinor)
    : CBaseMesh(vsMajor, vsMinor)
{
}

bool CBoneMesh::LoadMesh(pm::Mesh& mesh, const pm::SkinInfo* skin, const uint32_t*)
{
    // A mesh without skin data cannot be blended, so the load fails and is logged.
    if (!skin) {
        LogPrintRed("インデックスブレンディングメッシュへの変換に失敗 [ %s ]", "no skin");
        LogNewLine();
        return false;
    }
    skin_ = *skin;
    // The palette is capped at 32 matrices: a skin with 50 bones still gets a palette of 32.
    paletteSize_ = std::min(skin_.bone_count(), kMaxPalette);
    LogPrint("LoadMesh -> Bone [ %d ]", static_cast<int>(paletteSize_));
    LogNewLine();

    pm::BlendedMesh blended;
    std::string error;
    // Conversion is given the palette size, so that each combination needs no more bones than one
    // palette holds.
    if (!skin_.convert_to_indexed_blended_mesh(mesh, mesh.options(), paletteSize_, blended, error)) {
        LogPrintRed("インデックスブレンディングメッシュへの変換に失敗 [ %s ]", error.c_str());
        LogNewLine();
        return false;
    }
    // Each face's attribute is its combination: after the reordering the table gives every
    // combination its faces and vertices again.
    OptimizeMesh(blended.mesh);
    for (const pm::AttributeRange& range : blended.mesh.attribute_table()) {
        // Attributes that name no combination are skipped.
        if (range.attribute >= blended.combinations.size())
            continue;
        pm::BoneCombination& c = blended.combinations[range.attribute];
        c.face_start = range.face_start;
        c.face_count = range.face_count;
        c.vertex_start = range.vertex_start;
        c.vertex_count = range.vertex_count;
    }
    maxInfluences_ = blended.max_influences;
    combinations_ = std::move(blended.combinations);

    // Each bone offset is copied as the sixteen floats of a matrix. Bone links are reset to null
    // until LinkBones fills them.
    offsets_.assign(skin_.bone_count(), CMatrix());
    for (uint32_t b = 0; b < skin_.bone_count(); ++b)
        std::memcpy(offsets_[b].m, skin_.bone_offset(b).data(), sizeof offsets_[b].m);
    boneMatrices_.assign(skin_.bone_count(), nullptr);

    // The vertex type follows the layout table in mesh_buffers.cpp: 1 or 2 influences give type 2
    // (one stored weight), 3 give type 3 (two weights) and 4 or more give type 4 (three weights),
    // one weight fewer than the influences. This matches BoneWeightCount, which Render sends as
    // maxInfluences_ - 1.
    switch (maxInfluences_) {
    case 0:
        vertexType_ = 0;
        break;
    case 1:
    case 2:
        vertexType_ = 2;
        break;
    case 3:
        vertexType_ = 3;
        break;
    default:
        vertexType_ = 4;
        break;
    }
    // The whole blended mesh is converted; the ranges come from the combinations rather than from
    // a separate table.
    return ConvertMesh(blended.mesh);
}

bool CBoneMesh::ConvertMesh(const pm::Mesh& mesh)
{
    if (!ConvertGeometry(mesh, kSkinnedFormat))
        return false;
    for (const pm::BoneCombination& c : combinations_)
        ReportMissingMaterials(GetName(), GetMaterialCount(), { c.attribute });
    return true;
}

void CBoneMesh::LinkBones(CFrame** frames, uint32_t count)
{
    // Every link is cleared first, so linking again drops the frames from an earlier call.
    boneMatrices_.assign(skin_.bone_count(), nullptr);
    for (uint32_t b = 0; b < skin_.bone_count(); ++b) {
        // With a null frame array nothing matches, and every bone is logged.
        for (uint32_t f = 0; f < count && frames; ++f)
            if (frames[f] && strcasecmp(frames[f]->GetName(), skin_.bone_name(b).c_str()) == 0) {
                boneMatrices_[b] = frames[f]->GetMatrix();
                break;
            }
        if (!boneMatrices_[b]) {
            LogPrintRed("LinkBones -> ボーンに対応するフレームがありません [ %s ]", skin_.bone_name(b).c_str());
            LogNewLine();
        }
    }
}

void CBoneMesh::UpdateTransform(const CMatrix* parent, const CMatrix* root)
{
    // The root matrix is used, not the parent, and a null root keeps the previous world.
    if (root)
        world_ = *root;
    UpdateWorldVolume();
    TransformFollowing(parent, root);
}

void CBoneMesh::SetShaderParameter()
{
    // The identity world makes mTransform simply the view-projection, because the palette already
    // places the vertices in the world.
    CMatrix identity;
    identity.Identity();
    SendShaderParameters(shader_, parameterFlags_, identity, slideU_, slideV_, extrusion_, morphWeight_);
}

CMatrix CBoneMesh::PaletteEntry(uint32_t bone) const
{
    // A bone index past the link table counts as unlinked.
    const CMatrix* frame = bone < boneMatrices_.size() ? boneMatrices_[bone] : nullptr;
    // A bone without a frame has nothing to bend it: its vertices simply follow the model.
    if (!frame || bone >= offsets_.size())
        return world_;
    // The offset is applied first and the frame's matrix second.
    return offsets_[bone] * *frame;
}

uint32_t CBoneMesh::Render()
{
    // Unlike CMesh, there is no visibility test and the following meshes are not rendered.
    if (flags_ != 0 || !vertices_ || !indices_)
        return 0;
    vertices_->Apply();
    indices_->SetIndices();
    Zoro3D_SetVertexProcessing(vsMajor_, vsMinor_);
    SetShaderParameter();
    uint32_t drawn = 0;
    uint32_t passes = 0;
    if (!ZoroShader_Begin(shader_, &passes))
        return 0;
    // Combinations form the outer loop and passes the inner one, so each combination's palette is
    // uploaded once and then drawn in every pass.
    for (const pm::BoneCombination& c : combinations_) {
        if (parameterFlags_ & kParamBones) {
            // Slots marked kNoBone, and slots past the combination's bone list, keep what an
            // earlier combination or mesh left in them; the full paletteSize_ is uploaded either
            // way.
            for (uint32_t i = 0; i < paletteSize_ && i < c.bone_ids.size(); ++i)
                if (c.bone_ids[i] != pm::kNoBone)
                    bonePalette[i] = PaletteEntry(c.bone_ids[i]);
            ZoroShader_SetMatrixArray(shader_, "mBoneMatrixArray", bonePalette, paletteSize_);
            ZoroShader_SetInt(shader_, "BoneWeightCount", static_cast<int32_t>(maxInfluences_) - 1);
        }
        CMaterial* material = GetMaterial(c.attribute);
        // The range is built in AttributeRange's field order: attribute, face start, face count,
        // vertex start, vertex count.
        const AttributeRange range { c.attribute, c.face_start, c.face_count, c.vertex_start, c.vertex_count };
        for (uint32_t pass = 0; pass < passes; ++pass) {
            ZoroShader_BeginPass(shader_, pass);
            // A combination without a material still runs its passes but draws nothing.
            if (material)
                drawn += material->DrawSubset(parameterFlags_, shader_, &range);
            ZoroShader_EndPass(shader_);
        }
    }
    ZoroShader_End(shader_);
    return drawn;
}
