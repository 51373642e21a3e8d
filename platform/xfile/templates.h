#pragma once
#include "platform/xfile/guid.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Templates describe the members of .x data objects. A set of them is registered before a file
// is read (the standard set and the skinning set, as the model loader does), and a file may
// declare more of its own.
namespace plat::xfile {

enum class Primitive : uint8_t { None, Word, Dword, Float, Double, Char, Uchar, Sword, Sdword, String };

// Bytes a value takes in locked data. Strings are a pointer to text the object keeps.
uint32_t primitive_size(Primitive p);

struct Template;

struct Dimension {
    uint32_t fixed = 0; // used when member < 0
    int member = -1; // index of an earlier integer member of the same template
};

struct Member {
    std::string name;
    Primitive primitive = Primitive::None; // None: a member of template type
    const Template* type = nullptr;
    bool array = false;
    std::vector<Dimension> dimensions; // arrays only; the element count is their product
};

struct Restriction {
    std::string name;
    Guid id;
    bool has_id = false;
};

enum class Openness : uint8_t { Closed, Open, Restricted };

struct Template {
    std::string name;
    Guid id;
    std::vector<Member> members;
    Openness openness = Openness::Closed;
    std::vector<Restriction> restrictions; // Restricted only
    bool binary = false; // "[BINARY]": raw data, which this reader refuses to take as members
    // Numbers one instance holds at least; 0 for a template of empty members only. Used to
    // check a count against the bytes left before anything is allocated for it.
    uint64_t min_values = 0;
    uint32_t nesting = 1; // levels of template-typed members, this one included
};

class Templates {
public:
    // Reads a template block (a .x file holding only templates, either form). Templates already
    // known under the same name and identifier are kept; a known name with another identifier,
    // or a known identifier under another name, refuses the whole block.
    bool register_block(std::span<const uint8_t> bytes, std::string& error);

    const Template* find(const std::string& name) const;
    const Template* find(const Guid& id) const;
    size_t size() const { return by_name_.size(); }

    // Adds one parsed template under the rules of register_block.
    bool add(std::shared_ptr<const Template> t, std::string& error);

    // The standard .x templates and the three skinning templates, registered once.
    static const Templates& standard();
    // The two blocks as .x text, as handed to register_block: the standard set, then the
    // skinning templates (XSkinMeshHeader, VertexDuplicationIndices, SkinWeights).
    static std::span<const uint8_t> standard_text();
    static std::span<const uint8_t> skinning_text();

private:
    std::map<std::string, std::shared_ptr<const Template>> by_name_;
    std::map<std::string, const Template*> by_id_; // keyed by the identifier's text
};

// Identifiers of the templates that the model loader and the mesh reader tell apart.
namespace ids {
    inline constexpr Guid frame { 0x3D82AB46, 0x62DA, 0x11CF, { 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33 } };
    inline constexpr Guid mesh { 0x3D82AB44, 0x62DA, 0x11CF, { 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33 } };
    inline constexpr Guid animation_set { 0x3D82AB50, 0x62DA, 0x11CF,
        { 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33 } };
    inline constexpr Guid animation { 0x3D82AB4F, 0x62DA, 0x11CF, { 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33 } };
    inline constexpr Guid frame_transform_matrix { 0xF6F23F41, 0x7686, 0x11CF,
        { 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3 } };
    inline constexpr Guid animation_key { 0x10DD46A8, 0x775B, 0x11CF,
        { 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3 } };
    inline constexpr Guid material { 0x3D82AB4D, 0x62DA, 0x11CF, { 0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33 } };
    inline constexpr Guid texture_filename { 0xA42790E1, 0x7810, 0x11CF,
        { 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3 } };
    inline constexpr Guid mesh_normals { 0xF6F23F43, 0x7686, 0x11CF,
        { 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3 } };
    inline constexpr Guid mesh_texture_coords { 0xF6F23F40, 0x7686, 0x11CF,
        { 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3 } };
    inline constexpr Guid mesh_material_list { 0xF6F23F42, 0x7686, 0x11CF,
        { 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3 } };
    inline constexpr Guid mesh_vertex_colors { 0x1630B821, 0x7842, 0x11CF,
        { 0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3 } };
    inline constexpr Guid skin_weights { 0x6F0D123B, 0xBAD2, 0x4167,
        { 0xA0, 0xD0, 0x80, 0x22, 0x4F, 0x25, 0xFA, 0xBB } };
    inline constexpr Guid skin_mesh_header { 0x3CF169CE, 0xFF7C, 0x44AB,
        { 0x93, 0xC0, 0xF7, 0x8F, 0x62, 0xD1, 0x72, 0xE2 } };
} // namespace ids

} // namespace plat::xfile
