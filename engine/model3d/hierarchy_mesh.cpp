/*
 * Supplies the allocator that a platform hierarchy loader calls to make frames and mesh
 * containers, plus a fixed table of slots that keeps loaded hierarchies. Frames start with an
 * identity transform. A container receives the mesh with normals added when its format lacks them,
 * materials whose ambient is a quarter of diffuse, their loaded textures, copied skin data with
 * bone tables, and logged bounds. Each slot owns its record, and a record's frame tree is freed
 * through a fresh allocator, so the one that built it need not outlive it.
 */
#include "engine/model3d/hierarchy_mesh.h"

#include "engine/core/log.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace pm = plat::mesh;

namespace {

// Empty entries are free slots; a filled entry owns its record outright.
std::array<std::unique_ptr<HierarchyMeshSlot>, kHierarchyMeshSlots> g_slots;

// The texture file as written, unless it is a drive path: then only its file name.
std::string TexturePath(const std::string& name)
{
    // A ':' as second character marks a drive path: "C:\\maps\\missing.png" becomes "missing.png".
    // A drive path without a backslash, or any other path, is kept whole.
    if (name.size() > 1 && name[1] == ':') {
        const size_t cut = name.rfind('\\');
        if (cut != std::string::npos)
            return name.substr(cut + 1);
    }
    return name;
}

void ReleaseSlot(std::unique_ptr<HierarchyMeshSlot>& slot)
{
    slot->block.reset();
    if (slot->root) {
        CModelAlloc allocator;
        // Any allocator can free the tree, since destroy_frame and destroy_mesh_container are
        // plain deletes that use no allocator state.
        pm::frame_destroy(slot->root, allocator);
        slot->root = nullptr;
    }
    slot->controller.reset();
    // Resetting the owner frees the record itself and leaves the slot free.
    slot.reset();
}

} // namespace

ModelMeshContainer::~ModelMeshContainer()
{
    for (CTexture* texture : textures)
        TextureRelease(texture);
}

uint32_t CModelAlloc::create_frame(const char* name, pm::HierarchyFrame** out)
{
    if (!out)
        return pm::hierarchy_fail;
    *out = nullptr;
    auto* frame = new (std::nothrow) pm::HierarchyFrame;
    if (!frame)
        return pm::hierarchy_out_of_memory;
    if (name)
        frame->name = name;
    frame->transform = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    *out = frame;
    // Counted only on success; a null out or a failed allocation leaves frames_ unchanged.
    ++frames_;
    return pm::hierarchy_ok;
}

uint32_t CModelAlloc::create_mesh_container(const char* name, const pm::Mesh& mesh, const pm::Material* materials,
    uint32_t materialCount, const uint32_t* adjacency, const pm::SkinInfo* skin, pm::HierarchyMeshContainer** out)
{
    // The log line begun here is closed with LogNewLine on every return path.
    LogPrint("　　LOAD MESH : ");
    if (!out) {
        LogNewLine();
        return pm::hierarchy_fail;
    }
    *out = nullptr;
    if (mesh.fvf() == 0) {
        LogPrintRed("FVF is 0");
        LogNewLine();
        return pm::hierarchy_fail;
    }
    // Everything below lives in the container, so any failure frees all of it at once.
    std::unique_ptr<ModelMeshContainer> c(new (std::nothrow) ModelMeshContainer);
    if (!c) {
        LogPrintRed("MEMORY INSUFFICIENT");
        LogNewLine();
        return pm::hierarchy_out_of_memory;
    }
    if (name)
        c->name = name;
    std::string error;
    if (!(mesh.fvf() & pm::fvf_normal)) {
        // Cloning with the normal flag added makes room for normals, which compute_normals then
        // fills.
        if (!mesh.clone(mesh.options(), mesh.fvf() | pm::fvf_normal, c->mesh, error)) {
            LogNewLine();
            return pm::hierarchy_fail;
        }
        pm::compute_normals(c->mesh);
    } else {
        c->mesh = mesh;
    }
    c->vertexCount = c->mesh.vertex_count();
    c->faceCount = c->mesh.face_count();
    LogPrint("POLYGON [ %u ] : VERTEX [ %u ] : ", c->faceCount, c->vertexCount);

    // At least one texture entry, matching the single grey material used when none are given.
    const uint32_t count = std::max<uint32_t>(materialCount, 1);
    c->textures.assign(count, nullptr);
    if (adjacency)
        c->adjacency.assign(adjacency, adjacency + 3 * size_t { c->faceCount });
    else
        c->adjacency = c->mesh.adjacency();
    if (!materials || materialCount == 0) {
        pm::Material grey;
        grey.diffuse = { 0.5f, 0.5f, 0.5f, 0 };
        grey.specular = grey.diffuse;
        c->materials.assign(1, grey);
    } else {
        c->materials.assign(materials, materials + materialCount);
        for (uint32_t i = 0; i < materialCount; ++i) {
            pm::Material& m = c->materials[i];
            for (int k = 0; k < 3; ++k)
                m.ambient[k] = m.diffuse[k] * 0.25f;
            if (m.has_texture && !m.texture_filename.empty()) {
                LogPrint(" {");
                LogNewLine();
                LogPrint("　　");
                c->textures[i] = TextureCreateFromFile(TexturePath(m.texture_filename).c_str(), kind_, colorKey_);
                // Clearing the name and flag leaves the reference in textures[i] as the only
                // record of the file.
                m.texture_filename.clear();
                m.has_texture = false;
                LogPrint("} : ");
            }
        }
    }

    if (skin && skin->bone_count() > 0) {
        // The given mesh is kept as the source. The drawing mesh is cloned again from it with
        // mesh_managed and the given format, replacing the one made above.
        c->source = mesh;
        c->skin = *skin;
        c->skinned = true;
        if (!mesh.clone(pm::mesh_managed, mesh.fvf(), c->mesh, error)) {
            LogNewLine();
            return pm::hierarchy_fail;
        }
        c->mesh.build_attribute_table();
        c->attributeTable = c->mesh.attribute_table();
        c->boneCount = skin->bone_count();
        LogPrint("BONE [ %u ] : ", c->boneCount);
        c->boneMatrices.assign(c->boneCount, CMatrix());
        c->boneFrameMatrices.assign(c->boneCount, nullptr);
        c->boneOffsets.assign(c->boneCount, CMatrix());
        for (uint32_t b = 0; b < c->boneCount; ++b)
            std::memcpy(c->boneOffsets[b].m, skin->bone_offset(b).data(), sizeof c->boneOffsets[b].m);
    }

    const auto* first = c->mesh.vertices().data();
    // Box and sphere are logged only when their computations succeed; the container is kept either
    // way.
    if (pm::compute_bounding_box(first, c->mesh.vertex_count(), c->mesh.stride(), c->boxMin, c->boxMax)) {
        LogPrint("BOX [ (%.3lf,%.3lf,%.3lf)-(%.3lf,%.3lf,%.3lf) ] : ", static_cast<double>(c->boxMin[0]),
            static_cast<double>(c->boxMin[1]), static_cast<double>(c->boxMin[2]), static_cast<double>(c->boxMax[0]),
            static_cast<double>(c->boxMax[1]), static_cast<double>(c->boxMax[2]));
    }
    if (pm::compute_bounding_sphere(first, c->mesh.vertex_count(), c->mesh.stride(), c->centre, c->radius)) {
        LogPrint("SPHERE [ %.3lf (%.3lf,%.3lf,%.3lf) ] : ", static_cast<double>(c->radius),
            static_cast<double>(c->centre[0]), static_cast<double>(c->centre[1]), static_cast<double>(c->centre[2]));
    }
    *out = c.release();
    ++containers_;
    LogNewLine();
    return pm::hierarchy_ok;
}

uint32_t CModelAlloc::destroy_frame(pm::HierarchyFrame* frame)
{
    delete frame;
    return pm::hierarchy_ok;
}

uint32_t CModelAlloc::destroy_mesh_container(pm::HierarchyMeshContainer* container)
{
    // The base's virtual destructor lets ~ModelMeshContainer give back the textures.
    delete container;
    return pm::hierarchy_ok;
}

bool HierarchyMeshInitialize()
{
    for (auto& slot : g_slots)
        slot.reset();
    return true;
}

bool HierarchyMeshRelease(int32_t slot)
{
    if (slot < 0 || slot >= kHierarchyMeshSlots || !g_slots[static_cast<size_t>(slot)])
        return false;
    ReleaseSlot(g_slots[static_cast<size_t>(slot)]);
    return true;
}

void HierarchyMeshReleaseAll()
{
    for (int32_t slot = 0; slot < kHierarchyMeshSlots; ++slot)
        HierarchyMeshRelease(slot);
}

bool HierarchyMeshSet(int32_t slot, HierarchyMeshSlot* record)
{
    // The record is taken over at once, so a refused record is freed too, tree and all, instead of
    // going back to the caller.
    std::unique_ptr<HierarchyMeshSlot> owned(record);
    if (slot < 0 || slot >= kHierarchyMeshSlots || g_slots[static_cast<size_t>(slot)]) {
        if (owned)
            ReleaseSlot(owned);
        return false;
    }
    g_slots[static_cast<size_t>(slot)] = std::move(owned);
    return true;
}

HierarchyMeshSlot* HierarchyMeshGet(int32_t slot)
{
    if (slot < 0 || slot >= kHierarchyMeshSlots)
        return nullptr;
    // Null for a free slot; the table keeps ownership of what it returns.
    return g_slots[static_cast<size_t>(slot)].get();
}
