/*
 * Builds a LoadedMesh from an .x Mesh data object. It reads positions and polygon faces, then the
 * first child of each kind among normals, texture coordinates, vertex colours and material list,
 * and every SkinWeights child as one bone. Polygons are fanned into triangles. A position used
 * with more than one normal index is split into extra vertices, so each vertex has one normal, and
 * each bone is then extended to the copies of its vertices. The result gets a grey default
 * material when no material list was read, adjacency from the finished mesh, and skin info over
 * all vertices.
 */
#include "platform/mesh/mesh_loader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace plat::mesh {

namespace {

    using plat::xfile::Data;
    using plat::xfile::LockReader;
    namespace ids = plat::xfile::ids;

    struct Face {
        std::vector<uint32_t> corners;
    };

    // The data as the file indexes it: normals have their own per-face index lists, while texture
    // coordinates and colours are per position. The has_ flags mark which children were read, so
    // later ones of the same kind are skipped.
    struct Source {
        std::vector<std::array<float, 3>> positions;
        std::vector<Face> faces;

        bool has_normals = false;
        std::vector<std::array<float, 3>> normals;
        std::vector<Face> face_normals;

        bool has_uvs = false;
        std::vector<std::array<float, 2>> uvs;

        bool has_colors = false;
        std::vector<uint32_t> colors;

        bool has_materials = false;
        std::vector<uint32_t> face_materials;
        std::vector<Material> materials;

        std::vector<Bone> bones;
    };

    bool fail(std::string& error, const std::string& why)
    {
        error = why;
        return false;
    }

    bool read_vectors(LockReader& r, uint32_t count, std::vector<std::array<float, 3>>& out)
    {
        // Checking 12 bytes per vector before resizing means a count larger than the data fails
        // without allocating for it.
        if (r.left() < uint64_t { count } * 12)
            return false;
        out.resize(count);
        for (auto& v : out)
            if (!r.f32(v[0]) || !r.f32(v[1]) || !r.f32(v[2]))
                return false;
        return true;
    }

    // Faces: a count of corners, then the corners; every corner below limit.
    bool read_faces(
        LockReader& r, uint32_t count, uint32_t limit, std::vector<Face>& out, const char* what, std::string& error)
    {
        // Four bytes per face is only a lower bound, the corner-count word; each face then checks
        // its own corners.
        if (r.left() < uint64_t { count } * 4)
            return fail(error, std::string("the ") + what + " run past their data");
        out.resize(count);
        for (uint32_t f = 0; f < count; ++f) {
            uint32_t n = 0;
            if (!r.u32(n) || r.left() < uint64_t { n } * 4)
                return fail(error, std::string("the ") + what + " run past their data");
            if (n < 3)
                return fail(error, std::string("one of the ") + what + " has fewer than 3 corners");
            out[f].corners.resize(n);
            for (uint32_t& c : out[f].corners) {
                r.u32(c);
                if (c >= limit)
                    return fail(error,
                        std::string("one of the ") + what + " names index " + std::to_string(c) + " of "
                            + std::to_string(limit));
            }
        }
        return true;
    }

    uint32_t to_argb(float r, float g, float b, float a)
    {
        auto byte = [](float v) {
            // !(v > 0) also sends NaN to 0. Otherwise 0.5 gives lround(127.5) = 128, and (1, 0, 0,
            // 1) packs to 0xFFFF0000, with alpha in the top byte.
            if (!(v > 0))
                return 0u;
            if (v >= 1)
                return 255u;
            return static_cast<uint32_t>(std::lround(v * 255.0f));
        };
        return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
    }

    bool read_material(const Data& object, Material& m, std::string& error)
    {
        LockReader r(object.lock());
        // Eleven floats: diffuse RGBA, power, specular RGB and emissive RGB; specular and emissive
        // get alpha 1.
        float v[11];
        for (float& f : v)
            if (!r.f32(f))
                return fail(error, "material " + object.name() + " is short");
        m.diffuse = { v[0], v[1], v[2], v[3] };
        m.power = v[4];
        m.specular = { v[5], v[6], v[7], 1.0f };
        m.emissive = { v[8], v[9], v[10], 1.0f };
        for (size_t i = 0; i < object.child_count(); ++i) {
            Data child = object.child(i);
            if (!child || child.type_id() != ids::texture_filename)
                continue;
            LockReader t(child.lock());
            const char* name = nullptr;
            if (t.string(name) && name) {
                m.has_texture = true;
                m.texture_filename = name;
            }
            // Only the first TextureFilename child is looked at; if its string cannot be read or
            // is null, the material has no texture.
            break;
        }
        return true;
    }

    bool read_normals(const Data& object, Source& s, std::string& error)
    {
        LockReader r(object.lock());
        uint32_t n = 0, faces = 0;
        if (!r.u32(n) || !read_vectors(r, n, s.normals) || !r.u32(faces))
            return fail(error, "MeshNormals is short");
        // The normal faces must match the mesh faces in number and in corners per face, so each
        // mesh corner has a normal index below the normal count.
        if (faces != s.faces.size())
            return fail(error,
                "MeshNormals has " + std::to_string(faces) + " faces, the mesh " + std::to_string(s.faces.size()));
        if (!read_faces(r, faces, n, s.face_normals, "normal faces", error))
            return false;
        for (size_t f = 0; f < s.faces.size(); ++f)
            if (s.face_normals[f].corners.size() != s.faces[f].corners.size())
                return fail(error, "normal face " + std::to_string(f) + " has another corner count than its face");
        s.has_normals = true;
        return true;
    }

    bool read_uvs(const Data& object, Source& s, std::string& error)
    {
        LockReader r(object.lock());
        uint32_t n = 0;
        if (!r.u32(n))
            return fail(error, "MeshTextureCoords is short");
        // Texture coordinates are one per position.
        if (n != s.positions.size())
            return fail(error,
                "MeshTextureCoords has " + std::to_string(n) + " entries for " + std::to_string(s.positions.size())
                    + " vertices");
        s.uvs.resize(n);
        for (auto& uv : s.uvs)
            if (!r.f32(uv[0]) || !r.f32(uv[1]))
                return fail(error, "MeshTextureCoords is short");
        s.has_uvs = true;
        return true;
    }

    bool read_colors(const Data& object, Source& s, std::string& error)
    {
        LockReader r(object.lock());
        uint32_t n = 0;
        // The colour list is sparse, each entry a vertex index and four floats, 20 bytes. Unlisted
        // vertices keep 0xFFFFFFFF, and a vertex listed twice takes its last colour.
        if (!r.u32(n) || r.left() < uint64_t { n } * 20)
            return fail(error, "MeshVertexColors is short");
        s.colors.assign(s.positions.size(), 0xFFFFFFFF);
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t v = 0;
            float c[4];
            r.u32(v);
            for (float& f : c)
                r.f32(f);
            if (v >= s.positions.size())
                return fail(error,
                    "a vertex colour names vertex " + std::to_string(v) + " of " + std::to_string(s.positions.size()));
            s.colors[v] = to_argb(c[0], c[1], c[2], c[3]);
        }
        s.has_colors = true;
        return true;
    }

    bool read_material_list(const Data& object, Source& s, std::string& error)
    {
        LockReader r(object.lock());
        uint32_t count = 0, n = 0;
        if (!r.u32(count) || !r.u32(n) || r.left() < uint64_t { n } * 4)
            return fail(error, "MeshMaterialList is short");
        if (count == 0 && n == 0)
            return true; // an empty list: the mesh keeps the default material
        std::vector<uint32_t> listed(n);
        for (uint32_t& m : listed) {
            r.u32(m);
            if (m >= count)
                return fail(error, "a face names material " + std::to_string(m) + " of " + std::to_string(count));
        }
        // Faces beyond the listed indices repeat the last one: three faces with the list [1] get
        // [1, 1, 1]. An empty list for a mesh with faces sets every face to 0.
        if (!listed.empty() || s.faces.empty()) {
            s.face_materials.resize(s.faces.size());
            for (size_t f = 0; f < s.faces.size(); ++f)
                s.face_materials[f] = f < listed.size() ? listed[f] : listed.back();
        } else {
            s.face_materials.assign(s.faces.size(), 0);
        }
        // Material children are taken in order until count is reached; further ones are ignored.
        for (size_t i = 0; i < object.child_count() && s.materials.size() < count; ++i) {
            Data child = object.child(i);
            if (!child || child.type_id() != ids::material)
                continue;
            Material m;
            if (!read_material(child, m, error))
                return false;
            s.materials.push_back(std::move(m));
        }
        if (s.materials.size() < count || count == 0)
            return fail(error,
                "MeshMaterialList counts " + std::to_string(count) + " materials and holds "
                    + std::to_string(s.materials.size()));
        s.has_materials = true;
        return true;
    }

    bool read_skin_weights(const Data& object, Source& s, std::string& error)
    {
        LockReader r(object.lock());
        const char* name = nullptr;
        uint32_t n = 0;
        // Layout: name, count, count vertex indices, count weights, then a 16-float offset matrix,
        // the 64 bytes in the check.
        if (!r.string(name) || !r.u32(n) || r.left() < uint64_t { n } * 8 + 64)
            return fail(error, "SkinWeights is short");
        Bone bone;
        bone.name = name ? name : "";
        bone.vertices.resize(n);
        bone.weights.resize(n);
        for (uint32_t& v : bone.vertices) {
            r.u32(v);
            if (v >= s.positions.size())
                return fail(error,
                    "bone " + bone.name + " names vertex " + std::to_string(v) + " of "
                        + std::to_string(s.positions.size()));
        }
        for (float& w : bone.weights)
            r.f32(w);
        for (float& m : bone.offset)
            r.f32(m);
        // Each SkinWeights child appends a bone; bones with equal names are not merged.
        s.bones.push_back(std::move(bone));
        return true;
    }

} // namespace

bool load_skin_mesh(const Data& object, uint32_t options, LoadedMesh& out, std::string& error)
{
    if (!object || object.type_id() != ids::mesh)
        return fail(error, "not a Mesh data object");
    Source s;
    LockReader r(object.lock());
    uint32_t vertices = 0, faces = 0;
    if (!r.u32(vertices) || !read_vectors(r, vertices, s.positions) || !r.u32(faces))
        return fail(error, "the mesh data is short");
    if (vertices == 0 || faces == 0)
        return fail(error, "the mesh has no vertices or no faces");
    // A non-finite position fails the whole load.
    for (const auto& p : s.positions)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            return fail(error, "a vertex position is not a finite number");
    if (!read_faces(r, faces, vertices, s.faces, "faces", error))
        return false;

    // The normal, texture, colour and material readers check against s.positions and s.faces, so
    // they run only after both are read.
    for (size_t i = 0; i < object.child_count(); ++i) {
        Data child = object.child(i);
        if (!child)
            continue;
        const auto& type = child.type_id();
        bool ok = true;
        if (type == ids::mesh_normals && !s.has_normals)
            ok = read_normals(child, s, error);
        else if (type == ids::mesh_texture_coords && !s.has_uvs)
            ok = read_uvs(child, s, error);
        else if (type == ids::mesh_vertex_colors && !s.has_colors)
            ok = read_colors(child, s, error);
        else if (type == ids::mesh_material_list && !s.has_materials)
            ok = read_material_list(child, s, error);
        else if (type == ids::skin_weights)
            ok = read_skin_weights(child, s, error);
        if (!ok)
            return false;
    }

    // Corners to vertices: a position met with a second normal is split into a copy.
    std::vector<int64_t> first_normal(vertices, -1);
    // For each output vertex, source_of is the file position it copies and normal_of its normal
    // index; the first vertices entries map to themselves, and UINT32_MAX means no normal yet.
    std::vector<uint32_t> source_of(vertices);
    for (uint32_t v = 0; v < vertices; ++v)
        source_of[v] = v;
    std::vector<uint32_t> normal_of(vertices, UINT32_MAX);
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> copies;
    std::vector<std::vector<uint32_t>> corners(s.faces.size());
    uint64_t triangles = 0;
    for (size_t f = 0; f < s.faces.size(); ++f) {
        const Face& face = s.faces[f];
        // A polygon of n corners fans into n - 2 triangles.
        triangles += face.corners.size() - 2;
        corners[f].resize(face.corners.size());
        for (size_t c = 0; c < face.corners.size(); ++c) {
            uint32_t v = face.corners[c];
            if (s.has_normals) {
                const uint32_t k = s.face_normals[f].corners[c];
                if (normal_of[v] == UINT32_MAX) {
                    normal_of[v] = k;
                } else if (normal_of[v] != k) {
                    // copies maps (position, normal) to its copy, so a pair met again reuses it.
                    // Example: vertex 4 used with normals 7, 9, 9 keeps 7 itself, and both uses of
                    // 9 share one new vertex.
                    auto [it, fresh] = copies.emplace(std::make_pair(v, k), static_cast<uint32_t>(source_of.size()));
                    if (fresh) {
                        // Checked before the push, so the total never exceeds 65535, the limit
                        // Mesh::create enforces.
                        if (source_of.size() >= kMaxVertices)
                            return fail(error, "the mesh needs more than 65535 vertices once split by normals");
                        source_of.push_back(v);
                        normal_of.push_back(k);
                    }
                    v = it->second;
                }
            }
            corners[f][c] = v;
        }
    }
    const uint32_t total = static_cast<uint32_t>(source_of.size());
    // Three indices per triangle must fit 32 bits.
    if (triangles > UINT32_MAX / 3)
        return fail(error, "the mesh has too many faces");

    // The format holds just the elements the file supplied; the layout offsets below are therefore
    // present only for children that were read.
    uint32_t fvf = fvf_xyz;
    if (s.has_normals)
        fvf |= fvf_normal;
    if (s.has_colors)
        fvf |= fvf_diffuse;
    if (s.has_uvs)
        fvf |= fvf_tex1;
    Mesh mesh;
    if (!Mesh::create(static_cast<uint32_t>(triangles), total, options, fvf, mesh, error))
        return false;
    const VertexLayout& l = mesh.layout();
    for (uint32_t v = 0; v < total; ++v) {
        uint8_t* p = mesh.vertex(v);
        const uint32_t src = source_of[v];
        std::memcpy(p, s.positions[src].data(), 12);
        // A vertex no face uses has no normal index, and its normal bytes stay zero.
        if (l.normal >= 0 && normal_of[v] != UINT32_MAX)
            std::memcpy(p + l.normal, s.normals[normal_of[v]].data(), 12);
        if (l.diffuse >= 0)
            std::memcpy(p + l.diffuse, &s.colors[src], 4);
        if (l.tex_count > 0)
            std::memcpy(p + l.tex_offset[0], s.uvs[src].data(), 8);
    }
    auto indices = mesh.indices();
    auto attributes = mesh.attributes();
    size_t t = 0;
    for (size_t f = 0; f < corners.size(); ++f) {
        // The fan keeps corner 0: corners a b c d e give (a,b,c), (a,c,d), (a,d,e), and each
        // triangle takes its polygon's material.
        for (size_t c = 1; c + 1 < corners[f].size(); ++c, ++t) {
            indices[t * 3] = static_cast<uint16_t>(corners[f][0]);
            indices[t * 3 + 1] = static_cast<uint16_t>(corners[f][c]);
            indices[t * 3 + 2] = static_cast<uint16_t>(corners[f][c + 1]);
            attributes[t] = s.has_materials ? s.face_materials[f] : 0;
        }
    }

    // Each influence reaches the copies of its vertex too.
    std::vector<std::vector<uint32_t>> copies_of(vertices);
    // Only vertices from total's extra part are copies, each listed under its file position.
    for (uint32_t v = vertices; v < total; ++v)
        copies_of[source_of[v]].push_back(v);
    for (Bone& bone : s.bones) {
        // The length is taken before appending, so the added entries are not visited again; each
        // copy gets the same weight as its source.
        const size_t n = bone.vertices.size();
        for (size_t i = 0; i < n; ++i)
            for (uint32_t copy : copies_of[bone.vertices[i]]) {
                bone.vertices.push_back(copy);
                bone.weights.push_back(bone.weights[i]);
            }
    }

    if (!s.has_materials) {
        Material grey;
        // Diffuse and specular are both 0.5 grey.
        grey.diffuse = { 0.5f, 0.5f, 0.5f, 1.0f };
        grey.specular = grey.diffuse;
        s.materials.push_back(grey);
    }
    // Adjacency is taken from the finished mesh before it is moved into out.
    out.adjacency = mesh.adjacency();
    out.mesh = std::move(mesh);
    out.materials = std::move(s.materials);
    out.effects.clear();
    out.skin = SkinInfo(total, std::move(s.bones));
    return true;
}

} // namespace plat::mesh
