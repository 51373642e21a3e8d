/*
 * Implements Mesh and the free helpers for bounding volumes and normals. Vertices live in one byte
 * buffer of vertex_count times stride, indices as three 16-bit values per face, and attributes as
 * one value per face, so face_count is the attribute count. Every reader of positions here takes
 * the first 12 bytes, three floats, of a vertex. optimize reorders faces and vertices in place and
 * then rebuilds the attribute table, so the table's ranges match the new order.
 */
#include "platform/mesh/mesh.h"

#include "platform/mesh/vec3.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace plat::mesh {

using detail::Vec3;

bool Mesh::create(uint32_t faces, uint32_t vertices, uint32_t options, uint32_t fvf, Mesh& out, std::string& error)
{
    if (faces == 0 || vertices == 0) {
        error = "a mesh needs faces and vertices";
        return false;
    }
    // The limit is 65535, so every vertex number 0..65534 fits a uint16_t index.
    if (vertices > kMaxVertices) {
        error = "a mesh of " + std::to_string(vertices) + " vertices is more than 16-bit indices reach";
        return false;
    }
    if (options & mesh_32bit) {
        error = "32-bit index meshes are not made";
        return false;
    }
    VertexLayout layout = layout_of(fvf);
    if (!layout.valid) {
        error = "vertex format " + std::to_string(fvf) + " has no usable position";
        return false;
    }
    Mesh m;
    m.fvf_ = fvf;
    m.options_ = options;
    m.layout_ = layout;
    m.vertex_count_ = vertices;
    // Widening to size_t keeps the product from wrapping at 32 bits, e.g. 65535 vertices at stride
    // 32 give 2,097,120 bytes, all zero.
    m.vertices_.assign(size_t { vertices } * layout.stride, 0);
    m.indices_.assign(size_t { faces } * 3, 0);
    m.attributes_.assign(faces, 0);
    // out is only written on success; on failure it is left as it was and error holds the reason.
    out = std::move(m);
    return true;
}

std::array<float, 3> Mesh::position(uint32_t i) const
{
    std::array<float, 3> p {};
    std::memcpy(p.data(), vertex(i), 12);
    return p;
}

bool Mesh::clone(uint32_t options, uint32_t fvf, Mesh& out, std::string& error) const
{
    Mesh m;
    // create checks the new options and format again, so cloning into a format without a position,
    // or with mesh_32bit, fails with create's reason.
    if (!create(face_count(), vertex_count_, options, fvf, m, error))
        return false;
    for (uint32_t i = 0; i < vertex_count_; ++i)
        copy_vertex(layout_, vertex(i), m.layout_, m.vertex(i));
    // Faces, attributes and the table are unchanged by a format change, so the copied table still
    // matches the faces.
    m.indices_ = indices_;
    m.attributes_ = attributes_;
    m.table_ = table_;
    out = std::move(m);
    return true;
}

std::vector<uint32_t> Mesh::adjacency() const
{
    // Sorting rather than hashing: a mesh of tens of thousands of faces is then a few arrays, not
    // a node and a list per vertex and per edge.
    // Vertices at one position count as one corner (the lowest-numbered), so split vertices
    // still join their faces.
    std::vector<uint32_t> by_position(vertex_count_);
    std::iota(by_position.begin(), by_position.end(), 0u);
    // The tie-break on vertex number puts equal positions in ascending number order, so the first
    // vertex of each group is the lowest-numbered one. memcmp compares bytes, so positions are
    // equal only if bit-identical: 0.0 and -0.0 differ.
    const auto position_order = [&](uint32_t a, uint32_t b) {
        const int order = std::memcmp(vertex(a), vertex(b), 12);
        return order < 0 || (order == 0 && a < b);
    };
    std::sort(by_position.begin(), by_position.end(), position_order);
    std::vector<uint32_t> corner(vertex_count_);
    for (size_t i = 0; i < by_position.size(); ++i) {
        const bool same = i > 0 && std::memcmp(vertex(by_position[i]), vertex(by_position[i - 1]), 12) == 0;
        // Example: vertices 3 and 7 share a position and 3 sorts first, so corner[3] = 3 and
        // corner[7] = 3.
        corner[by_position[i]] = same ? corner[by_position[i - 1]] : by_position[i];
    }

    // Each face edge as (corner pair, face x 3 + edge), sorted so that the faces on one edge sit
    // together in face order.
    struct Edge {
        uint64_t key;
        uint32_t slot;
        bool operator<(const Edge& other) const { return key < other.key || (key == other.key && slot < other.slot); }
    };
    const uint32_t faces = face_count();
    std::vector<Edge> edges(size_t { faces } * 3);
    for (uint32_t f = 0; f < faces; ++f)
        for (uint32_t e = 0; e < 3; ++e) {
            // The smaller corner goes first, so both windings of an edge give the same key; with
            // corners below 2^32 the key a<<32|b is unique per pair.
            uint64_t a = corner[indices_[f * 3 + e]], b = corner[indices_[f * 3 + (e + 1) % 3]];
            if (a > b)
                std::swap(a, b);
            // slot / 3 is the face and slot % 3 the edge.
            edges[f * 3 + e] = { a << 32 | b, f * 3 + e };
        }
    std::sort(edges.begin(), edges.end());

    // Across an edge is the first other face on it.
    std::vector<uint32_t> out(size_t { faces } * 3, kNoAdjacent);
    // [lo, hi) is the group of slots on one edge; first is its lowest face and second is the first
    // slot of another face. Example: faces 2, 5 and 9 on one edge give faces 5 and 9 the entry 2,
    // and face 2 the entry 5. A face alone on an edge keeps kNoAdjacent.
    for (size_t lo = 0; lo < edges.size();) {
        size_t hi = lo;
        while (hi < edges.size() && edges[hi].key == edges[lo].key)
            ++hi;
        const uint32_t first = edges[lo].slot / 3;
        size_t second = lo;
        while (second < hi && edges[second].slot / 3 == first)
            ++second;
        for (size_t i = lo; i < hi; ++i) {
            const uint32_t face = edges[i].slot / 3;
            if (face != first)
                out[edges[i].slot] = first;
            else if (second < hi)
                out[edges[i].slot] = edges[second].slot / 3;
        }
        lo = hi;
    }
    return out;
}

void Mesh::optimize(uint32_t flags, std::vector<uint32_t>* face_remap, std::vector<uint32_t>* vertex_remap)
{
    const uint32_t faces = face_count();
    std::vector<uint32_t> order(faces);
    std::iota(order.begin(), order.end(), 0u);
    // stable_sort keeps the old order within an attribute. Example: attributes [2, 0, 2, 1] give
    // order [1, 3, 0, 2], the old face for each new slot.
    if (flags & optimize_attrsort) {
        std::stable_sort(
            order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return attributes_[a] < attributes_[b]; });
        std::vector<uint16_t> indices(indices_.size());
        std::vector<uint32_t> attributes(faces);
        for (uint32_t f = 0; f < faces; ++f) {
            std::copy_n(indices_.begin() + order[f] * 3, 3, indices.begin() + f * 3);
            attributes[f] = attributes_[order[f]];
        }
        indices_ = std::move(indices);
        attributes_ = std::move(attributes);
    }
    // Without optimize_attrsort this is the identity order.
    if (face_remap)
        *face_remap = order;
    std::vector<uint32_t> old_of_new;
    if (flags & optimize_vertexcache) {
        // kNoAdjacent doubles as "not yet numbered". Numbers follow first use in index order, e.g.
        // indices 5, 2, 5, 9 make 5→0, 2→1, 9→2.
        std::vector<uint32_t> new_of_old(vertex_count_, kNoAdjacent);
        old_of_new.reserve(vertex_count_);
        for (uint16_t& index : indices_) {
            if (new_of_old[index] == kNoAdjacent) {
                new_of_old[index] = static_cast<uint32_t>(old_of_new.size());
                old_of_new.push_back(index);
            }
            // New numbers are below vertex_count, at most 65535, so they fit uint16_t.
            index = static_cast<uint16_t>(new_of_old[index]);
        }
        // Vertices no face uses keep their order after the used ones.
        for (uint32_t v = 0; v < vertex_count_; ++v)
            if (new_of_old[v] == kNoAdjacent)
                old_of_new.push_back(v);
        std::vector<uint8_t> vertices(vertices_.size());
        for (uint32_t v = 0; v < vertex_count_; ++v)
            std::memcpy(vertices.data() + size_t { v } * stride(), vertex(old_of_new[v]), stride());
        vertices_ = std::move(vertices);
    } else {
        old_of_new.resize(vertex_count_);
        std::iota(old_of_new.begin(), old_of_new.end(), 0u);
    }
    if (vertex_remap)
        *vertex_remap = std::move(old_of_new);
    // Rebuilt when faces were sorted, or when a table already existed, since renumbered vertices
    // change each range's vertex_start and vertex_count. An empty table without optimize_attrsort
    // stays empty.
    if ((flags & optimize_attrsort) || !table_.empty())
        build_attribute_table();
}

void Mesh::build_attribute_table()
{
    table_.clear();
    const uint32_t faces = face_count();
    for (uint32_t f = 0; f < faces; ++f) {
        // A new range starts whenever the attribute changes, so unsorted faces can give several
        // ranges for one attribute: [0, 0, 1, 0] gives (0, faces 0-1), (1, face 2), (0, face 3).
        if (table_.empty() || table_.back().attribute != attributes_[f]
            || table_.back().face_start + table_.back().face_count != f)
            table_.push_back({ attributes_[f], f, 0, 0, 0 });
        table_.back().face_count++;
    }
    for (AttributeRange& r : table_) {
        uint32_t lo = UINT32_MAX, hi = 0;
        // The vertex range runs from the lowest to the highest index in the range's faces, so it
        // also covers unused vertices in between: indices 4, 9, 6 give start 4 and count 6.
        for (uint32_t i = r.face_start * 3; i < (r.face_start + r.face_count) * 3; ++i) {
            lo = std::min<uint32_t>(lo, indices_[i]);
            hi = std::max<uint32_t>(hi, indices_[i]);
        }
        r.vertex_start = lo;
        r.vertex_count = hi - lo + 1;
    }
}

bool compute_bounding_box(
    const uint8_t* first, uint32_t count, uint32_t stride, std::array<float, 3>& min, std::array<float, 3>& max)
{
    if (!first || count == 0 || stride < 12)
        return false;
    // Starting from the first position needs no sentinel values.
    Vec3 lo = detail::load3(first), hi = lo;
    for (uint32_t i = 1; i < count; ++i) {
        Vec3 p = detail::load3(first + size_t { i } * stride);
        lo = { std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z) };
        hi = { std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z) };
    }
    min = { lo.x, lo.y, lo.z };
    max = { hi.x, hi.y, hi.z };
    return true;
}

bool compute_bounding_sphere(
    const uint8_t* first, uint32_t count, uint32_t stride, std::array<float, 3>& centre, float& radius)
{
    if (!first || count == 0 || stride < 12)
        return false;
    // Sums are kept in double to hold rounding down over many positions.
    double sx = 0, sy = 0, sz = 0;
    for (uint32_t i = 0; i < count; ++i) {
        Vec3 p = detail::load3(first + size_t { i } * stride);
        sx += p.x;
        sy += p.y;
        sz += p.z;
    }
    // With the mean as centre the sphere holds every position but need not be the smallest:
    // (0,0,0), (0,0,0), (3,0,0) give centre (1,0,0) and radius 2.
    const Vec3 c { static_cast<float>(sx / count), static_cast<float>(sy / count), static_cast<float>(sz / count) };
    float far = 0;
    for (uint32_t i = 0; i < count; ++i)
        far = std::max(far, detail::length(detail::load3(first + size_t { i } * stride) - c));
    centre = { c.x, c.y, c.z };
    radius = far;
    return true;
}

bool compute_normals(Mesh& mesh)
{
    // A negative offset means the format has no normal element.
    const int normal = mesh.layout().normal;
    if (normal < 0)
        return false;
    const uint32_t n = mesh.vertex_count();
    std::vector<Vec3> sums(n);
    auto indices = mesh.indices();
    for (uint32_t f = 0; f < mesh.face_count(); ++f) {
        const uint32_t i[3] = { indices[f * 3], indices[f * 3 + 1], indices[f * 3 + 2] };
        const Vec3 p[3]
            = { detail::load3(mesh.vertex(i[0])), detail::load3(mesh.vertex(i[1])), detail::load3(mesh.vertex(i[2])) };
        const Vec3 face = detail::normalized(detail::cross(p[1] - p[0], p[2] - p[0]));
        // A face whose normalised cross product has zero length adds nothing to any vertex.
        if (detail::length(face) == 0)
            continue;
        for (int c = 0; c < 3; ++c) {
            const Vec3 a = detail::normalized(p[(c + 1) % 3] - p[c]);
            const Vec3 b = detail::normalized(p[(c + 2) % 3] - p[c]);
            // The clamp keeps rounding from taking the dot product outside acos's domain. A
            // right-angled corner weighs pi/2, a 60-degree corner pi/3.
            const float angle = std::acos(std::clamp(detail::dot(a, b), -1.0f, 1.0f));
            sums[i[c]] = sums[i[c]] + face * angle;
        }
    }
    // Every vertex's normal is overwritten, including vertices that no face uses.
    for (uint32_t v = 0; v < n; ++v)
        detail::store3(mesh.vertex(v) + normal, detail::normalized(sums[v]));
    return true;
}

} // namespace plat::mesh
