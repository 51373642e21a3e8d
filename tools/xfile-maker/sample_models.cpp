/*
 * Builds the sample .x models as trees of Node and returns each model's top-level nodes for
 * write_file. Small helpers append value groups in a fixed pattern: a group holding the item
 * count, then one group per item. The model functions build meshes, materials, skin weights,
 * frames and animation sets from those helpers, always bottom-up, moving each finished child into
 * its parent. make_model picks the model by name and passes the triangle count only to tube.
 */
#include "tools/xfile-maker/sample_models.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace xmaker {

namespace {

    using V = Value;

    // Wraps each float as a float Value, keeping the list's order.
    std::vector<Value> floats(std::initializer_list<float> list)
    {
        std::vector<Value> out;
        for (float f : list)
            out.push_back(V::f(f));
        return out;
    }

    // A 4x4 matrix written row by row: the identity with the translation in elements 12 to 14. For
    // example, matrix(0, 1, 0) holds 1 at index 13.
    std::vector<Value> matrix(float tx, float ty, float tz)
    {
        return floats({ 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1 });
    }

    // One group of 16 floats; the node that add returns is the result.
    Node transform(float tx, float ty, float tz)
    {
        Node n { "FrameTransformMatrix", "", {}, {} };
        return n.add(matrix(tx, ty, tz));
    }

    // rgba needs at least four entries, and only the first four are used. The groups are the
    // colour, the power, a fixed 0.5 grey and black. A TextureFilename child is added only when a
    // texture is given.
    Node material(const std::string& name, std::vector<float> rgba, float power, const std::string& texture)
    {
        Node m { "Material", name, {}, {} };
        m.add(floats({ rgba[0], rgba[1], rgba[2], rgba[3] }));
        m.add(floats({ power }));
        m.add(floats({ 0.5f, 0.5f, 0.5f }));
        m.add(floats({ 0, 0, 0 }));
        if (!texture.empty())
            m.children.push_back(Node { "TextureFilename", "", { { V::s(texture) } }, {} });
        return m;
    }

    // Faces given as corner lists; the count leads each.
    void faces(Node& n, const std::vector<std::vector<uint32_t>>& list)
    {
        // For example, {{0, 3, 2, 1}} gives the groups {1} and {4, 0, 3, 2, 1}.
        n.add({ V::i(static_cast<uint32_t>(list.size())) });
        for (const auto& f : list) {
            std::vector<Value> group { V::i(static_cast<uint32_t>(f.size())) };
            for (uint32_t c : f)
                group.push_back(V::i(c));
            n.add(std::move(group));
        }
    }

    // Also used for normals, which have the same layout: a count, then three floats each.
    void positions(Node& n, const std::vector<std::array<float, 3>>& list)
    {
        n.add({ V::i(static_cast<uint32_t>(list.size())) });
        for (const auto& p : list)
            n.add(floats({ p[0], p[1], p[2] }));
    }

    // A count group, then one two-float group per vertex, in vertex order.
    Node uvs(const std::vector<std::array<float, 2>>& list)
    {
        Node n { "MeshTextureCoords", "", {}, {} };
        n.add({ V::i(static_cast<uint32_t>(list.size())) });
        for (const auto& uv : list)
            n.add(floats({ uv[0], uv[1] }));
        return n;
    }

    // Groups in order: bone name, influence count, all vertex indices as one group, all weights as
    // one group, then a matrix that shifts by -offset_x along x.
    Node skin_weights(
        const std::string& bone, const std::vector<std::pair<uint32_t, float>>& influences, float offset_x)
    {
        Node n { "SkinWeights", "", {}, {} };
        n.add({ V::s(bone) });
        n.add({ V::i(static_cast<uint32_t>(influences.size())) });
        std::vector<Value> indices, weights;
        for (auto [v, w] : influences) {
            indices.push_back(V::i(v));
            weights.push_back(V::f(w));
        }
        n.add(std::move(indices));
        n.add(std::move(weights));
        n.add(matrix(-offset_x, 0, 0));
        return n;
    }

    // Eight corners of a cube two units wide, centred on the mesh's own origin.
    std::vector<Node> cube()
    {
        Node mesh { "Mesh", "BoxMesh", {}, {} };
        positions(mesh,
            { { -1, -1, -1 }, { 1, -1, -1 }, { 1, 1, -1 }, { -1, 1, -1 }, { -1, -1, 1 }, { 1, -1, 1 }, { 1, 1, 1 },
                { -1, 1, 1 } });
        // Each side is a quad of corner indices into the eight positions above.
        const std::vector<std::vector<uint32_t>> sides { { 0, 3, 2, 1 }, { 4, 5, 6, 7 }, { 0, 1, 5, 4 }, { 2, 3, 7, 6 },
            { 0, 4, 7, 3 }, { 1, 2, 6, 5 } };
        faces(mesh, sides);
        Node normals { "MeshNormals", "", {}, {} };
        // Six normals, one per side, in the same order as the sides.
        positions(normals, { { 0, 0, -1 }, { 0, 0, 1 }, { 0, -1, 0 }, { 0, 1, 0 }, { -1, 0, 0 }, { 1, 0, 0 } });
        std::vector<std::vector<uint32_t>> normal_faces;
        // Side s uses normal s at all four of its corners, so every face reads {s, s, s, s}.
        for (uint32_t s = 0; s < 6; ++s)
            normal_faces.push_back({ s, s, s, s });
        faces(normals, normal_faces);
        mesh.children.push_back(std::move(normals));
        // One UV per position, so the list must stay eight long and in corner order.
        mesh.children.push_back(
            uvs({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 }, { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } }));
        Node colours { "MeshVertexColors", "", {}, {} };
        colours.add({ V::i(8) });
        // A vertex's colour comes from the bits of its index: bit 0 sets red, bit 1 green and bit
        // 2 blue, each 1 when set and 0.25 when not. For example, v = 5 gives (1, 0.25, 1, 1).
        for (uint32_t v = 0; v < 8; ++v) {
            std::vector<Value> group { V::i(v) };
            auto rgba = floats({ (v & 1) ? 1.0f : 0.25f, (v & 2) ? 1.0f : 0.25f, (v & 4) ? 1.0f : 0.25f, 1 });
            group.insert(group.end(), rgba.begin(), rgba.end());
            colours.add(std::move(group));
        }
        mesh.children.push_back(std::move(colours));
        Node list { "MeshMaterialList", "", {}, {} };
        list.add({ V::i(2) });
        // Four entries for six sides: the last two sides take the last entry.
        list.add({ V::i(4) });
        // Material index 0 is the inline textured material and 1 is the CubeRed reference, so the
        // last entry names CubeRed.
        list.add({ V::i(0), V::i(0), V::i(0), V::i(1) });
        list.children.push_back(material("", { 1, 1, 1, 1 }, 8, "maps\\cube.png"));
        list.children.push_back(Node::reference("CubeRed"));
        mesh.children.push_back(std::move(list));

        Node box { "Frame", "Box", {}, {} };
        // The Box frame is lifted one unit, so the cube spans y from 0 to 2 in Root's space.
        box.children.push_back(transform(0, 1, 0));
        box.children.push_back(std::move(mesh));
        Node root { "Frame", "Root", {}, {} };
        root.children.push_back(transform(0, 0, 0));
        root.children.push_back(std::move(box));
        // CubeRed comes before Root among the top-level nodes, so it is written ahead of the mesh
        // that names it.
        return { material("CubeRed", { 1, 0, 0, 1 }, 16, ""), std::move(root) };
    }

    // The first group holds the key type and the key count. Each key is then time, value count and
    // values; for example, {0, {1, 0, 0, 0}} gives 0, 4, 1, 0, 0, 0.
    Node animation_key(uint32_t type, const std::vector<std::pair<uint32_t, std::vector<float>>>& keys)
    {
        Node k { "AnimationKey", "", {}, {} };
        k.add({ V::i(type), V::i(static_cast<uint32_t>(keys.size())) });
        for (const auto& [time, values] : keys) {
            std::vector<Value> group { V::i(time), V::i(static_cast<uint32_t>(values.size())) };
            for (float f : values)
                group.push_back(V::f(f));
            k.add(std::move(group));
        }
        return k;
    }

    std::vector<Node> strip()
    {
        // Five columns of two vertices along x from 0 to 2; the joint is at x = 1.
        Node mesh { "Mesh", "StripMesh", {}, {} };
        std::vector<std::array<float, 3>> points;
        std::vector<std::array<float, 2>> coords;
        for (uint32_t c = 0; c < 5; ++c)
            for (uint32_t r = 0; r < 2; ++r) {
                // Columns are 0.5 apart and rows 0.25 apart, so vertex index 2c + r sits at (0.5c,
                // 0.25r).
                points.push_back({ 0.5f * static_cast<float>(c), 0.25f * static_cast<float>(r), 0 });
                coords.push_back({ 0.25f * static_cast<float>(c), static_cast<float>(r) });
            }
        positions(mesh, points);
        std::vector<std::vector<uint32_t>> quads;
        for (uint32_t c = 0; c < 4; ++c)
            quads.push_back({ 2 * c, 2 * c + 1, 2 * c + 3, 2 * c + 2 });
        faces(mesh, quads);
        Node normals { "MeshNormals", "", {}, {} };
        // A single normal is shared by every corner of all four quads.
        positions(normals, { { 0, 0, -1 } });
        std::vector<std::vector<uint32_t>> normal_faces(4, { 0, 0, 0, 0 });
        faces(normals, normal_faces);
        mesh.children.push_back(std::move(normals));
        mesh.children.push_back(uvs(coords));
        Node list { "MeshMaterialList", "", {}, {} };
        // One material and one face entry, index 0.
        list.add({ V::i(1), V::i(1), V::i(0) });
        list.children.push_back(material("", { 1, 1, 1, 1 }, 0, ""));
        mesh.children.push_back(std::move(list));
        mesh.children.push_back(Node { "XSkinMeshHeader", "", { { V::i(2), V::i(4), V::i(2) } }, {} });
        // Vertices 4 and 5 form the column at x = 1, the joint, and are split half and half
        // between the bones. Every other vertex belongs fully to one bone, so each vertex's
        // weights sum to 1.
        mesh.children.push_back(
            skin_weights("Bone0", { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 0.5f }, { 5, 0.5f } }, 0));
        mesh.children.push_back(
            skin_weights("Bone1", { { 4, 0.5f }, { 5, 0.5f }, { 6, 1 }, { 7, 1 }, { 8, 1 }, { 9, 1 } }, 1));

        Node bone1 { "Frame", "Bone1", {}, {} };
        // Bone1 sits one unit along x inside Bone0, matching the offset of 1 given to its skin
        // weights.
        bone1.children.push_back(transform(1, 0, 0));
        Node bone0 { "Frame", "Bone0", {}, {} };
        bone0.children.push_back(transform(0, 0, 0));
        bone0.children.push_back(std::move(bone1));
        bone0.children.push_back(std::move(mesh));

        // Bone1 turns a quarter about y over 160 ticks; Bone0 carries one key of each other kind.
        Node bend1 { "Animation", "", {}, {} };
        bend1.children.push_back(Node::reference("Bone1"));
        bend1.children.push_back(animation_key(0, { { 0, { 1, 0, 0, 0 } }, { 160, { 0.7071f, 0, 0.7071f, 0 } } }));
        Node bend0 { "Animation", "", {}, {} };
        bend0.children.push_back(Node::reference("Bone0"));
        bend0.children.push_back(animation_key(2, { { 0, { 0, 0, 0 } }, { 160, { 0, 0.5f, 0 } } }));
        bend0.children.push_back(animation_key(1, { { 0, { 1, 1, 1 } }, { 80, { 1.5f, 1, 1 } } }));
        // The matrix key reads back the numbers of matrix(0, 0.25, 0): the identity with 0.25 at
        // element 13.
        std::vector<float> m;
        for (const Value& v : matrix(0, 0.25f, 0))
            m.push_back(v.number);
        bend0.children.push_back(animation_key(4, { { 0, m } }));
        Node set { "AnimationSet", "Bend", {}, {} };
        set.children.push_back(std::move(bend1));
        set.children.push_back(std::move(bend0));
        // Two top-level nodes: the frame tree, which holds the mesh, and the animation set.
        return { std::move(bone0), std::move(set) };
    }

    // A box of the given half size centred on its frame, one colour, a normal per side.
    Node box_mesh(const std::string& name, float half, std::vector<float> rgba)
    {
        // Unlike cube, the mesh gets no UVs and no vertex colours.
        Node mesh { "Mesh", name, {}, {} };
        const float h = half;
        positions(mesh,
            { { -h, -h, -h }, { h, -h, -h }, { h, h, -h }, { -h, h, -h }, { -h, -h, h }, { h, -h, h }, { h, h, h },
                { -h, h, h } });
        const std::vector<std::vector<uint32_t>> sides { { 0, 3, 2, 1 }, { 4, 5, 6, 7 }, { 0, 1, 5, 4 }, { 2, 3, 7, 6 },
            { 0, 4, 7, 3 }, { 1, 2, 6, 5 } };
        faces(mesh, sides);
        Node normals { "MeshNormals", "", {}, {} };
        positions(normals, { { 0, 0, -1 }, { 0, 0, 1 }, { 0, -1, 0 }, { 0, 1, 0 }, { -1, 0, 0 }, { 1, 0, 0 } });
        std::vector<std::vector<uint32_t>> normal_faces;
        for (uint32_t side = 0; side < 6; ++side)
            normal_faces.push_back({ side, side, side, side });
        faces(normals, normal_faces);
        mesh.children.push_back(std::move(normals));
        Node list { "MeshMaterialList", "", {}, {} };
        list.add({ V::i(1), V::i(1), V::i(0) });
        list.children.push_back(material("", std::move(rgba), 0, ""));
        mesh.children.push_back(std::move(list));
        return mesh;
    }

    std::vector<Node> pair()
    {
        Node left { "Frame", "Left", {}, {} };
        // Left sits at x = -1.5, so its box of half size 0.75 spans x from -2.25 to -0.75.
        left.children.push_back(transform(-1.5f, 0, 0));
        left.children.push_back(box_mesh("LeftBox", 0.75f, { 1, 0.25f, 0.25f, 1 }));
        Node right { "Frame", "Right", {}, {} };
        right.children.push_back(transform(1.5f, 0, 0));
        Node top { "Frame", "RightTop", {}, {} };
        // RightTop sits one unit above Right, and its smaller box rides on Right's transform.
        top.children.push_back(transform(0, 1, 0));
        top.children.push_back(box_mesh("RightTopBox", 0.25f, { 1, 1, 0.25f, 1 }));
        right.children.push_back(std::move(top));
        right.children.push_back(box_mesh("RightBox", 0.75f, { 0.25f, 1, 0.25f, 1 }));

        // The second tree rises by one over 160 ticks.
        Node rise { "Animation", "", {}, {} };
        rise.children.push_back(Node::reference("Right"));
        // The first key repeats Right's own translation (1.5, 0, 0), so the animation starts where
        // the frame already stands and ends one unit higher in y.
        rise.children.push_back(animation_key(2, { { 0, { 1.5f, 0, 0 } }, { 160, { 1.5f, 1, 0 } } }));
        Node set { "AnimationSet", "Rise", {}, {} };
        set.children.push_back(std::move(rise));
        return { std::move(left), std::move(right), std::move(set) };
    }

    std::vector<Node> ground()
    {
        constexpr uint32_t cells = 32;
        Node mesh { "Mesh", "GroundMesh", {}, {} };
        std::vector<std::array<float, 3>> points;
        std::vector<std::array<float, 2>> coords;
        // A 33 by 33 grid of vertices spans -16 to 16 in x and z. The UVs are the integer grid
        // coordinates, 0 to 32.
        for (uint32_t z = 0; z <= cells; ++z)
            for (uint32_t x = 0; x <= cells; ++x) {
                points.push_back({ static_cast<float>(x) - 16.0f, 0, static_cast<float>(z) - 16.0f });
                coords.push_back({ static_cast<float>(x), static_cast<float>(z) });
            }
        positions(mesh, points);
        std::vector<std::vector<uint32_t>> quads;
        for (uint32_t z = 0; z < cells; ++z)
            for (uint32_t x = 0; x < cells; ++x) {
                // Rows of vertices are cells + 1 = 33 apart. For example, z = 1, x = 2 gives a =
                // 35 and the quad {35, 68, 69, 36}.
                const uint32_t a = z * (cells + 1) + x;
                quads.push_back({ a, a + cells + 1, a + cells + 2, a + 1 });
            }
        faces(mesh, quads);
        // The ground has no normals, only UVs and the material list.
        mesh.children.push_back(uvs(coords));
        Node list { "MeshMaterialList", "", {}, {} };
        list.add({ V::i(1), V::i(1), V::i(0) });
        list.children.push_back(material("", { 1, 1, 1, 1 }, 0, "maps\\cube.png"));
        mesh.children.push_back(std::move(list));
        Node frame { "Frame", "Ground", {}, {} };
        frame.children.push_back(std::move(mesh));
        return { std::move(frame) };
    }

    std::vector<Node> tube(uint32_t triangles)
    {
        // Rings of 16 vertices along y and a chain of at most 32 bones along them (one palette's
        // worth, and a chain that nests well inside the reader's depth limit); each vertex is
        // shared by its two nearest bones.
        constexpr uint32_t around = 16;
        // Each gap between rings makes 2 × 16 = 32 triangles. The default of 1024 gives 33 rings
        // and 8 bones, so rings_per_bone is 4.125. A request under 32 triangles still yields 2
        // rings, and the clamp caps the count at 4001 rings.
        const uint32_t rings = std::clamp<uint32_t>(triangles / (2 * around), 1, 4000) + 1;
        const uint32_t bones = std::clamp<uint32_t>(rings / 4, 1, 32);
        const float rings_per_bone = static_cast<float>(rings) / static_cast<float>(bones);
        Node mesh { "Mesh", "TubeMesh", {}, {} };
        std::vector<std::array<float, 3>> points;
        for (uint32_t r = 0; r < rings; ++r)
            for (uint32_t a = 0; a < around; ++a) {
                // Each ring is a unit circle of 16 points, and rings are 0.25 apart in y.
                const float angle = 6.2831853f * static_cast<float>(a) / around;
                points.push_back({ std::cos(angle), static_cast<float>(r) * 0.25f, std::sin(angle) });
            }
        positions(mesh, points);
        std::vector<std::vector<uint32_t>> tris;
        for (uint32_t r = 0; r + 1 < rings; ++r)
            for (uint32_t a = 0; a < around; ++a) {
                // q wraps back to the ring's first vertex after the last one; for example, a = 15
                // gives q at offset 0.
                const uint32_t p = r * around + a, q = r * around + (a + 1) % around;
                tris.push_back({ p, p + around, q });
                tris.push_back({ q, p + around, q + around });
            }
        faces(mesh, tris);
        std::vector<std::vector<std::pair<uint32_t, float>>> per_bone(bones);
        for (uint32_t r = 0; r < rings; ++r) {
            // A ring's place along the bones splits it between two neighbours. With 4.125 rings
            // per bone, r = 6 gives at ≈ 1.45, so Tube1 gets about 0.55 and Tube2 about 0.45. The
            // last ring, r = 32, falls on Tube7 alone, because b1 is clamped to b0 there.
            const float at = static_cast<float>(r) / rings_per_bone;
            const uint32_t b0 = std::min(bones - 1, static_cast<uint32_t>(at));
            const uint32_t b1 = std::min(bones - 1, b0 + 1);
            const float t = b0 == b1 ? 0.0f : at - static_cast<float>(b0);
            for (uint32_t a = 0; a < around; ++a) {
                per_bone[b0].push_back({ r * around + a, 1 - t });
                if (b1 != b0 && t > 0)
                    per_bone[b1].push_back({ r * around + a, t });
            }
        }
        Node list { "MeshMaterialList", "", {}, {} };
        list.add({ V::i(1), V::i(1), V::i(0) });
        list.children.push_back(material("", { 0.8f, 0.8f, 0.8f, 1 }, 0, ""));
        mesh.children.push_back(std::move(list));
        for (uint32_t b = 0; b < bones; ++b)
            mesh.children.push_back(skin_weights("Tube" + std::to_string(b), per_bone[b], static_cast<float>(b)));
        // The bones form one chain of frames.
        Node chain { "Frame", "Tube" + std::to_string(bones - 1), {}, {} };
        chain.children.push_back(transform(0, 1, 0));
        // The chain is built inside out: it starts from the last bone and wraps it in each earlier
        // bone, from bones - 2 down to 0. Tube0 gets a zero transform and the others one unit in
        // y. With a single bone the loop does not run.
        for (uint32_t b = bones - 1; b-- > 0;) {
            Node parent { "Frame", "Tube" + std::to_string(b), {}, {} };
            parent.children.push_back(transform(0, b == 0 ? 0.0f : 1.0f, 0));
            parent.children.push_back(std::move(chain));
            chain = std::move(parent);
        }
        // After the loop, chain is the outermost frame, Tube0, and the mesh hangs from it.
        chain.children.push_back(std::move(mesh));
        return { std::move(chain) };
    }

} // namespace

// An unknown name gives nullopt. triangles matters only for tube, where 0 means 1024.
std::optional<std::vector<Node>> make_model(const std::string& name, uint32_t triangles)
{
    if (name == "cube")
        return cube();
    if (name == "strip")
        return strip();
    if (name == "ground")
        return ground();
    if (name == "pair")
        return pair();
    if (name == "tube")
        return tube(triangles == 0 ? 1024 : triangles);
    return std::nullopt;
}

} // namespace xmaker
