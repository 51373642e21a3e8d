/*
 * Turns a skin's per-bone vertex weights into a mesh for indexed blending, and counts a vertex's
 * most influences. Conversion gathers each vertex's influences with a count pass and a fill pass,
 * sorts them heaviest first and cuts them to kMaxInfluences. It then walks the faces in attribute
 * order and packs them greedily into combinations whose bone palette holds at most palette_size
 * bones. Vertices are copied once per combination with palette-local bone numbers, and the new
 * Mesh gets weights, UBYTE4 palette indices and one attribute per combination. Only bone entries
 * with a vertex inside the skin and a finite, nonzero weight count anywhere.
 */
#include "platform/mesh/skin_info.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

namespace plat::mesh {

namespace {

    struct Influence {
        uint32_t bone = 0;
        float weight = 0;
    };

    // A vertex's influences once cut to the most a vertex keeps. Fixed in size, so that a mesh of
    // tens of thousands of vertices costs no allocation per vertex or per face.
    struct Kept {
        // A vertex can keep at most kMaxInfluences influences. count says how many entries of list
        // are in use.
        std::array<Influence, kMaxInfluences> list {};
        uint32_t count = 0;
        std::span<const Influence> view() const { return { list.data(), count }; }
    };

    // A weight a file left at zero, or made no number at all, moves nothing.
    bool counts_as_influence(float weight) { return weight != 0 && std::isfinite(weight); }

    void by_falling_weight(std::span<Influence> list)
    {
        // Ties go to the lower bone number, so equal weights always come out in the same order.
        std::stable_sort(list.begin(), list.end(), [](const Influence& a, const Influence& b) {
            return a.weight > b.weight || (a.weight == b.weight && a.bone < b.bone);
        });
    }

    void normalise(std::span<Influence> list)
    {
        float sum = 0;
        for (const Influence& i : list)
            sum += i.weight;
        // A zero sum leaves the weights as they are, which avoids dividing by zero.
        if (sum > 0)
            for (Influence& i : list)
                i.weight /= sum;
    }

    // Keeps the first (heaviest) influences of a sorted list, renormalising when any were cut.
    Kept cut(std::span<Influence> list)
    {
        Kept kept;
        // Lists no longer than kMaxInfluences are kept whole, without renormalising. For example,
        // five weights 0.4, 0.25, 0.2, 0.1, 0.05 keep the first four, which sum to 0.95 and are
        // divided by it.
        kept.count = static_cast<uint32_t>(std::min<size_t>(list.size(), kMaxInfluences));
        std::copy_n(list.begin(), kept.count, kept.list.begin());
        if (list.size() > kMaxInfluences)
            normalise({ kept.list.data(), kept.count });
        return kept;
    }

} // namespace

uint32_t SkinInfo::max_vertex_influences() const
{
    // The bone lists are read only up to the shorter of vertices and weights. The count is not cut
    // to kMaxInfluences, and an empty skin gives 0.
    std::vector<uint32_t> counts(vertex_count_, 0);
    for (const Bone& b : bones_)
        for (size_t i = 0; i < b.vertices.size() && i < b.weights.size(); ++i)
            if (b.vertices[i] < vertex_count_ && counts_as_influence(b.weights[i]))
                ++counts[b.vertices[i]];
    return counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
}

bool SkinInfo::convert_to_indexed_blended_mesh(
    const Mesh& mesh, uint32_t options, uint32_t palette_size, BlendedMesh& out, std::string& error) const
{
    if (bones_.empty()) {
        error = "a skin without bones cannot be blended";
        return false;
    }
    // The limit of 256 matches the single byte each palette slot number is written into.
    if (palette_size == 0 || palette_size > 256) {
        error = "a bone palette holds 1 to 256 bones, not " + std::to_string(palette_size);
        return false;
    }
    if (mesh.vertex_count() != vertex_count_) {
        error = "the skin is for " + std::to_string(vertex_count_) + " vertices, the mesh has "
            + std::to_string(mesh.vertex_count());
        return false;
    }
    // Influences per vertex, gathered bone by bone into one array (a count pass, then a fill).
    std::vector<size_t> first(size_t { vertex_count_ } + 1, 0);
    for (const Bone& bone : bones_)
        for (size_t i = 0; i < bone.vertices.size() && i < bone.weights.size(); ++i)
            if (bone.vertices[i] < vertex_count_ && counts_as_influence(bone.weights[i]))
                ++first[bone.vertices[i] + 1];
    for (uint32_t v = 0; v < vertex_count_; ++v)
        first[v + 1] += first[v];
    std::vector<Influence> gathered(first[vertex_count_]);
    {
        // next is each vertex's fill cursor, starting at its range's beginning. Bones are visited
        // in order, so each range is filled in bone order.
        std::vector<size_t> next(first.begin(), first.end() - 1);
        for (uint32_t b = 0; b < bone_count(); ++b) {
            const Bone& bone = bones_[b];
            for (size_t i = 0; i < bone.vertices.size() && i < bone.weights.size(); ++i)
                if (bone.vertices[i] < vertex_count_ && counts_as_influence(bone.weights[i]))
                    gathered[next[bone.vertices[i]]++] = { b, bone.weights[i] };
        }
    }
    std::vector<Kept> per_vertex(vertex_count_);
    for (uint32_t v = 0; v < vertex_count_; ++v) {
        const std::span<Influence> list(gathered.data() + first[v], first[v + 1] - first[v]);
        // A vertex no bone reaches is driven wholly by bone 0.
        if (list.empty()) {
            per_vertex[v].list[0] = { 0, 1.0f };
            per_vertex[v].count = 1;
            continue;
        }
        by_falling_weight(list);
        per_vertex[v] = cut(list);
    }

    // Faces in attribute order, packed greedily into combinations.
    const uint32_t faces = mesh.face_count();
    std::vector<uint32_t> order(faces);
    for (uint32_t f = 0; f < faces; ++f)
        order[f] = f;
    auto attributes = mesh.attributes();
    // The sort is stable, so faces keep their file order within an attribute.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return attributes[a] < attributes[b]; });
    auto indices = mesh.indices();

    struct Combo {
        uint32_t attribute;
        std::vector<uint32_t> bones;
        std::vector<uint32_t> faces;
    };
    std::vector<Combo> combos;
    for (uint32_t f : order) {
        // The face's bones, heaviest first over its three corners.
        std::array<Influence, 3 * kMaxInfluences> summed {};
        size_t bones_on_face = 0;
        for (int c = 0; c < 3; ++c)
            for (const Influence& i : per_vertex[indices[f * 3 + c]].view()) {
                const auto end = summed.begin() + static_cast<std::ptrdiff_t>(bones_on_face);
                const auto at
                    = std::find_if(summed.begin(), end, [&](const Influence& known) { return known.bone == i.bone; });
                if (at != end)
                    at->weight += i.weight;
                else
                    summed[bones_on_face++] = i;
            }
        by_falling_weight({ summed.data(), bones_on_face });
        // Only the face's heaviest palette_size bones must be in the palette, and lighter ones are
        // dropped when vertices are emitted. With palette 1 the strip's first quad needs bone 0
        // (summed 2.0 against 1.0) and the second needs bone 1, so the strip splits in two.
        const std::span<const Influence> needed(summed.data(), std::min<size_t>(bones_on_face, palette_size));
        // A face may join only the last combination, and only if that combination has the same
        // attribute and room for the bones it lacks.
        bool fits = !combos.empty() && combos.back().attribute == attributes[f];
        if (fits) {
            size_t extra = 0;
            for (const Influence& i : needed)
                if (std::find(combos.back().bones.begin(), combos.back().bones.end(), i.bone)
                    == combos.back().bones.end())
                    ++extra;
            fits = combos.back().bones.size() + extra <= palette_size;
        }
        if (!fits)
            combos.push_back({ attributes[f], {}, {} });
        Combo& combo = combos.back();
        for (const Influence& i : needed)
            if (std::find(combo.bones.begin(), combo.bones.end(), i.bone) == combo.bones.end())
                combo.bones.push_back(i.bone);
        combo.faces.push_back(f);
    }

    // Vertices copied per combination, each with the influences its palette holds.
    struct Emitted {
        uint32_t source;
        Kept influences; // bones as palette numbers
    };
    std::vector<Emitted> emitted;
    // The copy of each source vertex in the combination being emitted; copy_in says which
    // combination copy_of was last written for, so nothing is cleared between combinations.
    std::vector<uint32_t> copy_of(vertex_count_, 0);
    std::vector<uint32_t> copy_in(vertex_count_, UINT32_MAX);
    std::vector<uint16_t> new_indices;
    new_indices.reserve(size_t { faces } * 3);
    std::vector<BoneCombination> table;
    uint32_t max_influences = 1;
    for (uint32_t c = 0; c < combos.size(); ++c) {
        const Combo& combo = combos[c];
        BoneCombination entry;
        entry.attribute = combo.attribute;
        // Faces are written in combination order, so a combination's first face is the count of
        // faces written so far.
        entry.face_start = static_cast<uint32_t>(new_indices.size() / 3);
        entry.face_count = static_cast<uint32_t>(combo.faces.size());
        entry.vertex_start = static_cast<uint32_t>(emitted.size());
        // Unused palette slots hold kNoBone.
        entry.bone_ids.assign(palette_size, kNoBone);
        std::copy(combo.bones.begin(), combo.bones.end(), entry.bone_ids.begin());
        for (uint32_t f : combo.faces) {
            for (int k = 0; k < 3; ++k) {
                const uint32_t v = indices[f * 3 + k];
                // A source vertex used by several combinations gets one copy in each, because each
                // copy's bone numbers refer to its own palette.
                if (copy_in[v] != c) {
                    if (emitted.size() >= kMaxVertices) {
                        error = "the blended mesh needs more than 65535 vertices";
                        return false;
                    }
                    Kept kept;
                    // Influences whose bone is not in this palette are dropped, and the rest are
                    // renumbered to palette slots.
                    for (const Influence& i : per_vertex[v].view()) {
                        auto slot = std::find(combo.bones.begin(), combo.bones.end(), i.bone);
                        if (slot != combo.bones.end())
                            kept.list[kept.count++] = { static_cast<uint32_t>(slot - combo.bones.begin()), i.weight };
                    }
                    // Weights are renormalised only when something was dropped.
                    if (kept.count != per_vertex[v].count)
                        normalise({ kept.list.data(), kept.count });
                    // If every bone was dropped, the copy follows palette slot 0 at full weight.
                    if (kept.count == 0)
                        kept.list[kept.count++] = { 0, 1.0f };
                    max_influences = std::max(max_influences, kept.count);
                    copy_in[v] = c;
                    copy_of[v] = static_cast<uint32_t>(emitted.size());
                    emitted.push_back({ v, kept });
                }
                new_indices.push_back(static_cast<uint16_t>(copy_of[v]));
            }
        }
        entry.vertex_count = static_cast<uint32_t>(emitted.size()) - entry.vertex_start;
        table.push_back(std::move(entry));
    }

    // The old position and last-beta bits are replaced. With max_influences betas and the last one
    // as UBYTE4 indices, the format stores max_influences - 1 weights.
    const uint32_t fvf = (mesh.fvf() & ~(fvf_position_mask | fvf_lastbeta_ubyte4 | fvf_lastbeta_color))
        | fvf_xyzb(max_influences) | fvf_lastbeta_ubyte4;
    Mesh result;
    // The vertex-cache pass is held back until the indices and per-combination attributes are in
    // place.
    if (!Mesh::create(
            faces, static_cast<uint32_t>(emitted.size()), options & ~optimize_vertexcache, fvf, result, error))
        return false;
    const VertexLayout& to = result.layout();
    for (uint32_t v = 0; v < emitted.size(); ++v) {
        uint8_t* target = result.vertex(v);
        copy_vertex(mesh.layout(), mesh.vertex(emitted[v].source), to, target);
        // The weight area follows the 12-byte position and is cleared, so unused weights are 0 and
        // so is the implied last one.
        std::memset(target + 12, 0, to.weights * 4);
        // Unused index bytes stay 0 and point at slot 0 with zero weight.
        uint8_t palette[4] = { 0, 0, 0, 0 };
        const std::span<const Influence> list = emitted[v].influences.view();
        for (size_t i = 0; i < list.size(); ++i) {
            // The last weight is implied by the others, so the format stores one fewer.
            if (i < to.weights)
                std::memcpy(target + 12 + i * 4, &list[i].weight, 4);
            // Slot numbers are below palette_size, at most 256, so they fit a byte.
            palette[i] = static_cast<uint8_t>(list[i].bone);
        }
        std::memcpy(target + to.indices, palette, 4);
    }
    std::copy(new_indices.begin(), new_indices.end(), result.indices().begin());
    for (uint32_t c = 0; c < table.size(); ++c)
        std::fill_n(result.attributes().begin() + table[c].face_start, table[c].face_count, c);
    result.build_attribute_table();
    // Renumbering vertices here keeps the combinations' face ranges, which the blending test
    // checks against a later attribute sort.
    if (options & optimize_vertexcache)
        result.optimize(optimize_vertexcache);
    out.mesh = std::move(result);
    out.max_influences = max_influences;
    out.combinations = std::move(table);
    return true;
}

} // namespace plat::mesh
