// .x models come from outside: any bytes must be refused or give meshes whose every index,
// attribute and bone number stays inside what it indexes, also after the skin conversion.

#include "fuzz/fuzz_entry.h"
#include "platform/mesh/mesh_loader.h"
#include "platform/xfile/file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>

namespace {

// For a loaded mesh the attribute limit is its material count; for a blended mesh it is the number
// of bone combinations.
void check_mesh(const plat::mesh::Mesh& mesh, size_t attribute_limit)
{
    for (uint16_t index : mesh.indices())
        if (index >= mesh.vertex_count())
            std::abort();
    for (uint32_t attribute : mesh.attributes())
        if (attribute >= attribute_limit)
            std::abort();
}

// Sorted by attribute, every face lies in exactly one range of the attribute table.
void check_table(plat::mesh::Mesh mesh)
{
    // The mesh is a copy, so sorting here leaves the caller's mesh unsorted for the skin
    // conversion that follows.
    mesh.optimize(plat::mesh::optimize_attrsort | plat::mesh::optimize_vertexcache);
    // Where the next range has to begin: ranges must follow each other from face 0 with none
    // empty, and must end at the last face, so no face is left out or counted twice.
    uint32_t next = 0;
    for (const auto& range : mesh.attribute_table()) {
        if (range.face_start != next || range.face_count == 0)
            std::abort();
        next += range.face_count;
        for (uint32_t f = range.face_start; f < next; ++f)
            if (mesh.attributes()[f] != range.attribute)
                std::abort();
    }
    if (next != mesh.face_count())
        std::abort();
}

void check_loaded(const plat::xfile::Data& object)
{
    plat::mesh::LoadedMesh loaded;
    std::string error;
    // A refused mesh ends the check for this object without a fault.
    if (!plat::mesh::load_skin_mesh(object, plat::mesh::mesh_systemmem, loaded, error))
        return;
    check_mesh(loaded.mesh, loaded.materials.size());
    check_table(loaded.mesh);
    const uint32_t bones = loaded.skin.bone_count();
    if (bones == 0)
        return;
    // The palette holds at most 32 bones: a skin of 50 bones gets 32, one of 7 gets 7.
    const uint32_t palette = std::min<uint32_t>(bones, 32);
    plat::mesh::BlendedMesh blended;
    if (!loaded.skin.convert_to_indexed_blended_mesh(
            loaded.mesh, plat::mesh::mesh_systemmem | plat::mesh::optimize_vertexcache, palette, blended, error))
        return;
    // In the blended mesh, attributes number the bone combinations rather than the materials.
    check_mesh(blended.mesh, blended.combinations.size());
    check_table(blended.mesh);
    const auto& layout = blended.mesh.layout();
    for (const auto& combo : blended.combinations) {
        if (combo.bone_ids.size() != palette || combo.attribute >= loaded.materials.size())
            std::abort();
        for (uint32_t id : combo.bone_ids)
            if (id != plat::mesh::kNoBone && id >= bones)
                std::abort();
        for (uint32_t f = combo.face_start; f < combo.face_start + combo.face_count; ++f)
            for (int k = 0; k < 3; ++k) {
                // For each corner of each face of the combination, the vertex's blend indices
                // start layout.indices bytes into the vertex; each of the max_influences bytes
                // must point inside the palette, at a slot in use.
                const uint32_t v = blended.mesh.indices()[f * 3 + k];
                const uint8_t* slots = blended.mesh.vertex(v) + layout.indices;
                for (uint32_t i = 0; i < blended.max_influences; ++i)
                    if (slots[i] >= palette || combo.bone_ids[slots[i]] == plat::mesh::kNoBone)
                        std::abort();
            }
    }
}

// Each object once: references may point anywhere, so the walk keeps what it has seen.
void walk(const plat::xfile::Data& d, std::set<const plat::xfile::Object*>& seen)
{
    // A null handle or an object already checked stops here, so references that loop back or are
    // shared do not repeat the work or recurse forever.
    if (!d || !seen.insert(d.object()).second)
        return;
    // Only mesh objects are loaded, but children are walked whatever the type, so meshes nested
    // under other objects are reached.
    if (d.type_id() == plat::xfile::ids::mesh)
        check_loaded(d);
    for (size_t i = 0; i < d.child_count(); ++i)
        walk(d.child(i), seen);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string error;
    auto file
        = plat::xfile::File::read(std::span<const uint8_t>(data, size), plat::xfile::Templates::standard(), error);
    // A file that does not read is a clean refusal.
    if (!file)
        return 0;
    std::set<const plat::xfile::Object*> seen;
    // One seen set for all top objects, so an object reachable from two of them is checked once.
    for (size_t i = 0; i < file->size(); ++i)
        walk(file->top(i), seen);
    return 0;
}
