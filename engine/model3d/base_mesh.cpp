/*
 * Holds a mesh node's geometry and the services built on it: a vertex buffer, a 16-bit
 * triangle-list index buffer, a collision buffer, a shader, and a list of the node's material
 * children. ConvertGeometry is the load path. It clones a platform mesh to a vertex format and
 * copies each vertex into MeshVertex. It then sets box and sphere bounds, smooths normals, creates
 * the device buffers and rebuilds the collision buffer and material list. HitCheckCollision
 * carries a segment into model space and stores every triangle it crosses, which
 * GetCollisionResult reads back. The animate, transform and render calls, when the mesh has a
 * parent, pass on to the CBaseFrame siblings that follow it.
 */
#include "engine/model3d/base_mesh.h"

#include "engine/core/log.h"
#include "engine/model3d/collision_buffer.h"
#include "engine/model3d/material.h"
#include "engine/model3d/zoro_shader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// The single-precision pi widened: the weights were tuned with it.
constexpr double kPi = static_cast<double>(3.14159265358979f);
// Below this determinant the segment runs along the triangle's plane.
constexpr double kParallel = static_cast<double>(0.0001f);

using VertexField = float (MeshVertex::*)[3];

CVector3D Load(const MeshVertex& v, VertexField field)
{
    const float* p = v.*field;
    return { p[0], p[1], p[2] };
}

void Store(MeshVertex& v, VertexField field, const CVector3D& value)
{
    float* p = v.*field;
    p[0] = value.x;
    p[1] = value.y;
    p[2] = value.z;
}

CVector3D Cross(const CVector3D& a, const CVector3D& b)
{
    CVector3D out;
    return out.Cross(a, b);
}

// The corner angle term: acos of the cosine of the outer angle, kept inside acos's domain.
double OuterAngle(const CVector3D& u, const CVector3D& v)
{
    // Rounding can push the cosine slightly past 1 or -1, where acos gives NaN. SmoothNormals
    // calls this only for edges of non-zero length.
    const double cosine = static_cast<double>(u.Dot(v)) / (static_cast<double>(u.Length()) * v.Length());
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

// Adds to each corner's normal field the face's unit normal weighted by that corner's interior
// angle over pi, then normalises every vertex's sum. The existing contents of the field are added
// to, not replaced.
void SmoothNormals(MeshVertex* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
    VertexField position, VertexField normal)
{
    // Only whole triangles: a trailing index or two names no face.
    for (uint32_t i = 0; i + 3 <= indexCount; i += 3) {
        const uint16_t k[3] = { indices[i], indices[i + 1], indices[i + 2] };
        if (k[0] >= vertexCount || k[1] >= vertexCount || k[2] >= vertexCount)
            continue;
        const CVector3D p0 = Load(vertices[k[0]], position);
        const CVector3D p1 = Load(vertices[k[1]], position);
        const CVector3D p2 = Load(vertices[k[2]], position);
        // a, b and c are the edges opposite p0, p1 and p2. The angle between b and c is pi minus
        // the interior angle at p0, so the weight (pi - term) / pi equals interior angle / pi. In
        // an equilateral triangle each corner gets 1/3.
        const CVector3D a = p1 - p2, b = p2 - p0, c = p0 - p1;
        // The normal's sign follows the winding order p0, p1, p2.
        CVector3D n = Cross(p0 - p1, p0 - p2);
        // A face with no area has neither a normal nor angles to give.
        if (n.Length() == 0 || a.Length() == 0 || b.Length() == 0 || c.Length() == 0)
            continue;
        n.Normalize();
        const double terms[3] = { OuterAngle(b, c), OuterAngle(c, a), OuterAngle(a, b) };
        for (int corner = 0; corner < 3; ++corner) {
            CVector3D sum = Load(vertices[k[corner]], normal);
            sum += n * static_cast<float>((kPi - terms[corner]) / kPi);
            Store(vertices[k[corner]], normal, sum);
        }
    }
    // Every vertex is normalised, including any that no triangle touched.
    for (uint32_t v = 0; v < vertexCount; ++v) {
        CVector3D sum = Load(vertices[v], normal);
        Store(vertices[v], normal, sum.Normalize());
    }
}

} // namespace

// The vertex shader version is kept for each later Create of the device buffers.
CBaseMesh::CBaseMesh(uint16_t vsMajor, uint16_t vsMinor)
    : vsMajor_(vsMajor)
    , vsMinor_(vsMinor)
{
}

CBaseMesh::~CBaseMesh()
{
    // materials_ holds no references, since BuildMaterialArray adds none, so clearing it only
    // drops the pointers.
    materials_.clear();
    ZoroShader_Release(shader_);
    shader_ = nullptr;
    if (vertices_)
        vertices_->Release();
    if (indices_)
        indices_->Release();
    if (collision_)
        collision_->Release();
}

void CBaseMesh::AdoptGeometry(CVertexBuffer* vertices, CMeshIndex* indices, MeshVertexType type)
{
    // An old buffer is released only when a different one replaces it, so passing the current
    // buffer again keeps it alive. The new buffers are taken over without an AddRef.
    if (vertices_ && vertices_ != vertices)
        vertices_->Release();
    if (indices_ && indices_ != indices)
        indices_->Release();
    vertices_ = vertices;
    indices_ = indices;
    vertexType_ = type;
}

// The box spans every vertex position. The sphere is centred on the mean position, summed in
// double, not on the box centre, and its radius is the largest distance from that centre. With no
// vertices the bounds are left as they were.
void CBaseMesh::ComputeBounds()
{
    const uint32_t count = vertices_ ? vertices_->GetCount() : 0;
    if (count == 0)
        return;
    const MeshVertex* v = vertices_->GetBuffer();
    double centre[3] = {};
    for (int axis = 0; axis < 3; ++axis)
        boxMin_[axis] = boxMax_[axis] = v[0].position[axis];
    for (uint32_t i = 0; i < count; ++i)
        for (int axis = 0; axis < 3; ++axis) {
            boxMin_[axis] = std::min(boxMin_[axis], v[i].position[axis]);
            boxMax_[axis] = std::max(boxMax_[axis], v[i].position[axis]);
            centre[axis] += v[i].position[axis];
        }
    for (int axis = 0; axis < 3; ++axis)
        sphereCentre_[axis] = static_cast<float>(centre[axis] / count);
    float radius = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const CVector3D d = CVector3D { v[i].position[0], v[i].position[1], v[i].position[2] }
            - CVector3D { sphereCentre_[0], sphereCentre_[1], sphereCentre_[2] };
        radius = std::max(radius, d.Length());
    }
    sphereRadius_ = radius;
}

void CBaseMesh::UpdateWorldVolume() { BuildMeshVolume(&worldVolume_, boxMin_, boxMax_, &world_); }

void CBaseMesh::UpdateAnimation(float timeA, float timeB, uint32_t mode)
{
    if (!GetParent())
        return;
    // The walk goes forward from this mesh's next sibling. Siblings that are not frames are
    // skipped.
    for (CBaseObject* next = GetNext(); next; next = next->GetNext())
        if (auto* frame = dynamic_cast<CBaseFrame*>(next))
            frame->UpdateAnimation(timeA, timeB, mode);
}

void CBaseMesh::LogHierarchy()
{
    LogHierarchyWriteIndent();
    LogPrintBold("[ %s ]", GetName());
    LogNewLine();
}

void CBaseMesh::CreateCollision()
{
    if (collision_)
        collision_->Release();
    // At least one hit, so that meshes of fewer than ten indices can be hit too.
    const uint32_t indices = indices_ ? indices_->GetCount() : 0;
    // One slot per ten indices, with a minimum of one: 25 indices give 2 slots, and 5 indices give
    // 0, raised to 1.
    collision_ = new CCollisionBuffer(std::max<uint32_t>(1, indices / 10));
}

void CBaseMesh::ComputeNormals()
{
    if (!vertices_ || !indices_)
        return;
    MeshVertex* v = vertices_->GetBuffer();
    const uint32_t count = vertices_->GetCount();
    const uint16_t* index = indices_->GetBuffer();
    const uint32_t indexCount = indices_->GetCount();
    SmoothNormals(v, count, index, indexCount, &MeshVertex::position, &MeshVertex::normal);
    // The morph positions are smoothed into the morph normals with the same triangles.
    SmoothNormals(v, count, index, indexCount, &MeshVertex::morphPosition, &MeshVertex::morphNormal);
}

bool CBaseMesh::QueryMaterialByIndex(uint32_t index, const CClassId& id, CMaterial** out)
{
    // Fails for a null out, a class id other than material, or an index past the list.
    if (!out || !id.IsEqual(ClassIdMaterial) || index >= materials_.size())
        return false;
    // The caller receives its own reference and must release it.
    materials_[index]->AddRef();
    *out = materials_[index];
    return true;
}

bool CBaseMesh::QueryMaterialByName(const char* name, const CClassId& id, CMaterial** out)
{
    // The lookup ignores case; an unknown or null name gives -1, and the query then fails.
    const int32_t index = FindMaterial(name);
    return index >= 0 && QueryMaterialByIndex(static_cast<uint32_t>(index), id, out);
}

void CBaseMesh::OnLostDevice()
{
    if (vertices_)
        vertices_->OnLostDevice();
    if (indices_)
        indices_->OnLostDevice();
}

void CBaseMesh::OnResetDevice()
{
    if (vertices_)
        vertices_->OnResetDevice();
    if (indices_)
        indices_->OnResetDevice();
}

void CBaseMesh::BuildMaterialArray()
{
    // The list is rebuilt from the direct children that are materials, in child order. These
    // positions are the material indices used by the setters and FindMaterial.
    materials_.clear();
    for (CBaseObject* child = GetChild(); child; child = child->GetNext())
        if (auto* material = dynamic_cast<CMaterial*>(child))
            materials_.push_back(material);
}

void CBaseMesh::SetShader(CShader* shader, uint32_t parameterFlags)
{
    parameterFlags_ = parameterFlags;
    // The new shader gets its reference before the old one is released, so setting the current
    // shader again does not free it.
    if (shader)
        shader->AddRef();
    ZoroShader_Release(shader_);
    shader_ = shader;
}

void CBaseMesh::SetVertexExtrusion(float value) { extrusion_ = value; }
void CBaseMesh::SetSlideTextureU(float value) { slideU_ = value; }
void CBaseMesh::SetSlideTextureV(float value) { slideV_ = value; }
void CBaseMesh::SetMorphWeight(float value) { morphWeight_ = value; }

void CBaseMesh::SetTexture(uint32_t stage, CTexture* texture, int32_t material)
{
    // A negative or out-of-range material index applies the texture to every material; -1, for
    // example, means all of them.
    if (material >= 0 && static_cast<size_t>(material) < materials_.size())
        materials_[static_cast<size_t>(material)]->SetTexture(stage, texture);
    else
        for (CMaterial* m : materials_)
            m->SetTexture(stage, texture);
}

void CBaseMesh::SetDiffuseAlpha(float alpha, int32_t material)
{
    if (material >= 0 && static_cast<size_t>(material) < materials_.size())
        materials_[static_cast<size_t>(material)]->SetDiffuseAlpha(alpha);
    else
        for (CMaterial* m : materials_)
            m->SetDiffuseAlpha(alpha);
}

void CBaseMesh::SetDiffuseRGB(float red, float green, float blue, int32_t material)
{
    if (material >= 0 && static_cast<size_t>(material) < materials_.size())
        materials_[static_cast<size_t>(material)]->SetDiffuseRGB(red, green, blue);
    else
        for (CMaterial* m : materials_)
            m->SetDiffuseRGB(red, green, blue);
}

void CBaseMesh::SetMorphTarget(CBaseMesh* other)
{
    // The other mesh must have the same vertex count, because vertex i of one is copied onto
    // vertex i of the other.
    if (!other || !vertices_ || !other->vertices_ || vertices_->GetCount() != other->vertices_->GetCount())
        return;
    MeshVertex* mine = vertices_->GetBuffer();
    const MeshVertex* theirs = other->vertices_->GetBuffer();
    for (uint32_t i = 0; i < vertices_->GetCount(); ++i)
        for (int axis = 0; axis < 3; ++axis) {
            // The other mesh's positions and normals become this mesh's morph targets. This mesh's
            // own positions are left as they are.
            mine[i].morphPosition[axis] = theirs[i].position[axis];
            mine[i].morphNormal[axis] = theirs[i].normal[axis];
        }
    // Each listed type maps to its morph variant (0 to 1, 2 to 5, 3 to 6, 4 to 7); any other type
    // is kept. IsMorph reports true only for type 1.
    switch (vertexType_) {
    case 0:
        vertexType_ = 1;
        break;
    case 2:
        vertexType_ = 5;
        break;
    case 3:
        vertexType_ = 6;
        break;
    case 4:
        vertexType_ = 7;
        break;
    default:
        break;
    }
    // The vertex buffer is created again with the new type.
    vertices_->Create(vsMajor_, vsMinor_, vertexType_);
}

void CBaseMesh::GetBoundingSphere(float* centre, float* radius)
{
    if (centre)
        std::copy(sphereCentre_, sphereCentre_ + 3, centre);
    if (radius)
        *radius = sphereRadius_;
}

void CBaseMesh::GetBoundingBox(float* minimum, float* maximum, ViewVolume* worldVolume)
{
    if (minimum)
        std::copy(boxMin_, boxMin_ + 3, minimum);
    if (maximum)
        std::copy(boxMax_, boxMax_ + 3, maximum);
    // The world volume is the one last built by UpdateWorldVolume.
    if (worldVolume)
        *worldVolume = worldVolume_;
}

void CBaseMesh::GetMatrix(CMatrix* out)
{
    if (out)
        *out = world_;
}

bool CBaseMesh::HitCheckCollision(const CVector3D* start, const CVector3D* end, uint32_t, bool computeNormal)
{
    if (!collision_)
        return false;
    // Earlier hits are cleared before the input checks, so a failed call also leaves no results.
    collision_->Clear();
    if (!start || !end || !vertices_ || !indices_)
        return false;
    CMatrix inverse;
    // A flattened world matrix has no model space to carry the segment into.
    if (!inverse.InverseFrom(world_))
        return false;
    CVector3D s, e;
    // Testing in model space means the triangles never need to be transformed.
    s.TransformCoordFrom(*start, inverse);
    e.TransformCoordFrom(*end, inverse);
    const CVector3D d = e - s;
    const float length = d.Length();
    // A segment of no length has no direction to cast along.
    if (!(length > 0))
        return false;
    const CVector3D dir = d * (1.0f / length);
    const float lo[3] = { std::min(s.x, e.x), std::min(s.y, e.y), std::min(s.z, e.z) };
    const float hi[3] = { std::max(s.x, e.x), std::max(s.y, e.y), std::max(s.z, e.z) };

    const MeshVertex* v = vertices_->GetBuffer();
    const uint32_t vertexCount = vertices_->GetCount();
    const uint16_t* index = indices_->GetBuffer();
    const uint32_t indexCount = indices_->GetCount();
    for (uint32_t i = 0; i + 3 <= indexCount; i += 3) {
        if (index[i] >= vertexCount || index[i + 1] >= vertexCount || index[i + 2] >= vertexCount)
            continue;
        const float* corner[3] = { v[index[i]].position, v[index[i + 1]].position, v[index[i + 2]].position };
        bool outside = false;
        for (int axis = 0; axis < 3 && !outside; ++axis) {
            outside = (corner[0][axis] < lo[axis] && corner[1][axis] < lo[axis] && corner[2][axis] < lo[axis])
                || (corner[0][axis] > hi[axis] && corner[1][axis] > hi[axis] && corner[2][axis] > hi[axis]);
        }
        if (outside)
            continue;
        const CVector3D p0 { corner[0][0], corner[0][1], corner[0][2] };
        const CVector3D p1 { corner[1][0], corner[1][1], corner[1][2] };
        const CVector3D p2 { corner[2][0], corner[2][1], corner[2][2] };
        const CVector3D e1 = p1 - p0, e2 = p2 - p0;
        const CVector3D p = Cross(dir, e2);
        double det = e1.Dot(p);
        CVector3D t0 = s - p0;
        // If the determinant is negative, t0 and det are flipped so that both windings pass the
        // same range tests. Triangles are hit from either side.
        if (det <= 0) {
            t0 = p0 - s;
            det = -det;
        }
        // A near-zero determinant would make the divisions below blow up.
        if (det < kParallel)
            continue;
        // u and w are barycentric coordinates scaled by det. A hit needs u in [0, det], w of at
        // least 0, and u + w no more than det.
        const double u = t0.Dot(p);
        if (u < 0 || u > det)
            continue;
        const CVector3D q = Cross(t0, e1);
        const double w = dir.Dot(q);
        if (w < 0 || u + w > det)
            continue;
        // Because dir has unit length, t is a distance along the segment. For example, a segment
        // of length 10 crossing the triangle 4 units from its start gives t = 4.
        const double t = e2.Dot(q) / det;
        if (t < 0 || t > length)
            continue;
        CVector3D modelPoint = s;
        modelPoint += dir * static_cast<float>(t);
        CVector3D worldPoint;
        worldPoint.TransformCoordFrom(modelPoint, world_);
        CVector3D modelNormal {}, worldNormal {};
        if (computeNormal) {
            // The normal comes from the fixed corner order, whichever side the segment came from.
            modelNormal = Cross(p0 - p1, p2 - p1);
            modelNormal.Normalize();
            worldNormal.TransformNormalFrom(modelNormal, world_);
        }
        // When computeNormal is false, both normals are stored as zero vectors.
        collision_->Add(&modelPoint.x, &worldPoint.x, &modelNormal.x, &worldNormal.x);
    }
    return collision_->GetCount() > 0;
}

bool CBaseMesh::GetCollisionResult(
    uint32_t index, CVector3D* modelPoint, CVector3D* worldPoint, CVector3D* modelNormal, CVector3D* worldNormal)
{
    if (!collision_)
        return false;
    // Null out pointers are passed on as null, so the caller can skip any of the parts.
    return collision_->Get(index, modelPoint ? &modelPoint->x : nullptr, worldPoint ? &worldPoint->x : nullptr,
        modelNormal ? &modelNormal->x : nullptr, worldNormal ? &worldNormal->x : nullptr);
}

uint32_t CBaseMesh::GetCollisionCount() { return collision_ ? collision_->GetCount() : 0; }

uint32_t CBaseMesh::GetMaterialCount() { return static_cast<uint32_t>(materials_.size()); }

int32_t CBaseMesh::FindMaterial(const char* name)
{
    if (!name)
        return -1;
    for (size_t i = 0; i < materials_.size(); ++i)
        if (strcasecmp(materials_[i]->GetName(), name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

bool CBaseMesh::IsMorph() { return vertexType_ == 1; }

void CBaseMesh::SetFlags(uint8_t value, uint8_t mask)
{
    // Only bits set in mask change. For example, flags 1010, value 0101 and mask 0011 give 1001.
    flags_ = static_cast<uint8_t>((flags_ & ~mask) | (value & mask));
}

uint8_t CBaseMesh::GetFlags() { return flags_; }

void CBaseMesh::TransformFollowing(const CMatrix* parent, const CMatrix* root)
{
    if (!GetParent())
        return;
    for (CBaseObject* next = GetNext(); next; next = next->GetNext())
        if (auto* frame = dynamic_cast<CBaseFrame*>(next))
            frame->UpdateTransform(parent, root);
}

uint32_t CBaseMesh::RenderFollowing()
{
    uint32_t drawn = 0;
    if (!GetParent())
        return 0;
    for (CBaseObject* next = GetNext(); next; next = next->GetNext())
        if (auto* frame = dynamic_cast<CBaseFrame*>(next))
            drawn += frame->Render();
    return drawn;
}

void CBaseMesh::OptimizeMesh(plat::mesh::Mesh& mesh)
{
    mesh.optimize(plat::mesh::optimize_attrsort | plat::mesh::optimize_vertexcache);
    mesh.build_attribute_table();
}

bool CBaseMesh::ConvertGeometry(const plat::mesh::Mesh& mesh, uint32_t fvf)
{
    namespace pm = plat::mesh;
    pm::Mesh clone;
    std::string error;
    // On failure the error is logged in red and the current geometry is kept.
    if (!mesh.clone(mesh.options(), fvf, clone, error)) {
        LogPrintRed("メッシュのコンバートに失敗 [ %s ]", error.c_str());
        LogNewLine();
        return false;
    }
    const uint32_t vertexCount = clone.vertex_count();
    const uint32_t indexCount = 3 * clone.face_count();
    auto* vertices = new CVertexBuffer(vertexCount);
    auto* indices = new CMeshIndex(indexCount);
    // The old buffers are released here, before the new ones are filled.
    AdoptGeometry(vertices, indices, vertexType_);

    const pm::VertexLayout& layout = clone.layout();
    const bool sourceColour = (mesh.fvf() & pm::fvf_diffuse) != 0;
    MeshVertex* out = vertices->GetBuffer();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const uint8_t* v = clone.vertex(i);
        MeshVertex& m = out[i];
        std::memcpy(m.position, v, sizeof m.position);
        // Position sits at offset 0 of the clone's vertex. The morph position starts out as a copy
        // of it.
        std::memcpy(m.morphPosition, v, sizeof m.morphPosition);
        if (layout.normal >= 0) {
            std::memcpy(m.normal, v + layout.normal, sizeof m.normal);
            std::memcpy(m.morphNormal, v + layout.normal, sizeof m.morphNormal);
        }
        const uint32_t weights = std::min<uint32_t>(layout.weights, 3);
        // The blend weights are read from offset 12, right after the three position floats, and at
        // most three are kept.
        std::memcpy(m.blendWeights, v + 12, weights * sizeof(float));
        if (layout.indices >= 0)
            std::memcpy(&m.blendIndices, v + layout.indices, sizeof m.blendIndices);
        // Without source colours, every vertex is opaque white.
        m.colour = 0xFFFFFFFF;
        if (sourceColour && layout.diffuse >= 0)
            std::memcpy(&m.colour, v + layout.diffuse, sizeof m.colour);
        // Only the first texture coordinate set is copied.
        if (layout.tex_count > 0)
            std::memcpy(m.uv, v + layout.tex_offset[0], sizeof m.uv);
    }

    std::array<float, 3> lo {}, hi {}, centre {};
    float radius = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(out);
    pm::compute_bounding_box(bytes, vertexCount, sizeof(MeshVertex), lo, hi);
    // A flat mesh still gets a box with some depth, so that its volume has proper planes.
    constexpr double kFlat = static_cast<double>(0.001f);
    for (int axis = 0; axis < 3; ++axis) {
        // The test is exact equality. For example, an axis where lo = hi = 2 is widened to 1.999
        // to 2.001.
        if (lo[axis] == hi[axis]) {
            lo[axis] = static_cast<float>(lo[axis] - kFlat);
            hi[axis] = static_cast<float>(hi[axis] + kFlat);
        }
        boxMin_[axis] = lo[axis];
        boxMax_[axis] = hi[axis];
    }
    pm::compute_bounding_sphere(bytes, vertexCount, sizeof(MeshVertex), centre, radius);
    std::copy(centre.begin(), centre.end(), sphereCentre_);
    sphereRadius_ = radius;

    std::copy(clone.indices().begin(), clone.indices().end(), indices->GetBuffer());
    // Smoothing adds onto the normals copied from the clone.
    ComputeNormals();
    // If either buffer cannot be created, the call fails after the geometry has already been
    // adopted, and the collision buffer and material list are not rebuilt.
    if (!vertices->Create(vsMajor_, vsMinor_, vertexType_) || !indices->Create(vsMajor_, vsMinor_))
        return false;
    CreateCollision();
    BuildMaterialArray();
    return true;
}
