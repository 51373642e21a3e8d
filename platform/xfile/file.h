#pragma once
#include "platform/xfile/templates.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A .x file read into a tree of data objects: each object knows its template, its name, its
// members packed as the model loader locks them, and its children in file order, where a child
// is either an object written inside it or a reference {name} to an object elsewhere.
namespace plat::xfile {

// Limits on outside input: a file larger than this is refused before it is read.
inline constexpr size_t kMaxFileBytes = 64u << 20;
// Objects nest at most this deep, counted through references too, so a reference cycle ends.
inline constexpr uint32_t kMaxDepth = 64;
// References may fan out (an object naming another twice, which names another twice, ...), so
// a walk could meet the same objects exponentially often: one file follows at most this many.
inline constexpr uint64_t kMaxReferenceFetches = 1u << 20;

class Object;
class File;

struct Child {
    Object* object = nullptr; // null for a reference that names no object
    bool reference = false;
    std::string ref_name; // references only
    Guid ref_id;
    bool ref_has_id = false;
};

// Where one member of the object's template lies in the locked data.
struct MemberSpan {
    const Member* member = nullptr;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint64_t count = 1; // elements of an array member; 1 otherwise
};

class Object {
public:
    const Template& type() const { return *type_; }
    const Guid& type_id() const { return type_->id; }
    const std::string& name() const { return name_; }
    bool has_id() const { return has_id_; }
    const Guid& id() const { return id_; }
    // The members packed little-endian in template order: WORD 2 bytes, DWORD 4, FLOAT 4 (also
    // from files of 8-byte floats), DOUBLE 8, CHAR and UCHAR 1, arrays inline, and a STRING as a
    // pointer to text the object keeps alive.
    std::span<const uint8_t> lock() const { return data_; }
    std::optional<MemberSpan> member(std::string_view name) const;
    const std::vector<Child>& children() const { return children_; }

private:
    friend class Parser;
    const Template* type_ = nullptr;
    std::string name_;
    Guid id_;
    bool has_id_ = false;
    std::vector<uint8_t> data_;
    std::vector<std::string> strings_;
    std::vector<MemberSpan> spans_;
    std::vector<Child> children_;
};

// One object as reached from the top of the file: like the loader's data-object handle, it
// knows how deep it sits, and a child past the depth limit or an unresolved reference cannot be
// fetched.
class Data {
public:
    Data() = default;
    Data(const File* file, const Object* object, uint32_t depth, bool reference)
        : file_(file)
        , object_(object)
        , depth_(depth)
        , reference_(reference)
    {
    }
    explicit operator bool() const { return object_ != nullptr; }
    const Object* object() const { return object_; }
    uint32_t depth() const { return depth_; }
    bool is_reference() const { return reference_; }

    const Guid& type_id() const { return object_->type_id(); }
    const std::string& name() const { return object_->name(); }
    std::span<const uint8_t> lock() const { return object_->lock(); }
    size_t child_count() const { return object_->children().size(); }
    // Empty when the child is an unresolved reference, would sit deeper than kMaxDepth, or is
    // a reference past the file's kMaxReferenceFetches.
    Data child(size_t index) const;

private:
    const File* file_ = nullptr;
    const Object* object_ = nullptr;
    uint32_t depth_ = 0;
    bool reference_ = false;
};

class File {
public:
    // Reads a whole .x file against the registered templates plus those the file declares.
    // Null with a message in error when the file is refused.
    static std::unique_ptr<File> read(std::span<const uint8_t> bytes, const Templates& templates, std::string& error);

    size_t size() const { return top_.size(); }
    Data top(size_t index) const;
    // Things worth a log line that did not refuse the file (unresolved references).
    const std::vector<std::string>& warnings() const { return warnings_; }
    const Templates& templates() const { return templates_; }

private:
    friend class Parser;
    friend class Data;
    Templates templates_;
    mutable uint64_t reference_fetches_ = 0;
    std::vector<std::unique_ptr<Object>> objects_; // every object, in file order
    std::vector<Object*> top_;
    mutable std::vector<std::string> warnings_;
};

// The 16-byte header: "xof " 0302 or 0303, "txt " or "bin ", 0032 or 0064.
struct Header {
    bool binary = false;
    bool double_floats = false;
};
std::optional<Header> read_header(std::span<const uint8_t> bytes, std::string& error);

// Little-endian reads from locked data for the readers built on this one; each read fails
// instead of running past the end.
class LockReader {
public:
    explicit LockReader(std::span<const uint8_t> bytes)
        : bytes_(bytes)
    {
    }
    bool u16(uint16_t& v);
    bool u32(uint32_t& v);
    bool f32(float& v);
    bool string(const char*& v); // a STRING slot
    bool skip(uint64_t bytes);
    uint64_t left() const { return bytes_.size() - pos_; }
    size_t position() const { return pos_; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

} // namespace plat::xfile
