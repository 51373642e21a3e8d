/*
 * Reads .x model files: read_header checks the 16-byte header, and lexer_for picks the binary or
 * text lexer for the rest. File::read copies the given template set into the new file and runs the
 * parser against that copy, leaving the caller's set unchanged. Data::child walks the parsed
 * object tree, counting depth and reference hops against limits held in the File. Templates keeps
 * two indexes, one by name and one by identifier text, which add() updates together. LockReader
 * reads little-endian values from a byte span after checking the bytes left.
 */
#include "platform/xfile/file.h"

#include "platform/os/le_bytes.h"
#include "platform/xfile/parser.h"

#include <cstring>

namespace plat::xfile {

std::optional<Header> read_header(std::span<const uint8_t> bytes, std::string& error)
{
    // Header layout is four 4-character fields: "xof ", version, format and float size; for
    // example, "xof 0303bin 0064" means version 0303, binary, 8-byte floats.
    if (bytes.size() < 16) {
        error = "too short for a .x file header";
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), 16);
    if (text.substr(0, 4) != "xof ") {
        error = "not a .x file (no \"xof \" signature)";
        return std::nullopt;
    }
    if (text.substr(4, 4) != "0302" && text.substr(4, 4) != "0303") {
        error = "unknown .x file version " + std::string(text.substr(4, 4));
        return std::nullopt;
    }
    const std::string_view format = text.substr(8, 4);
    Header header;
    if (format == "tzip" || format == "bzip") {
        error = "compressed .x files are not read; save the model as text or binary";
        return std::nullopt;
    }
    if (format == "bin ")
        header.binary = true;
    else if (format != "txt ") {
        error = "unknown .x file format \"" + std::string(format) + "\"";
        return std::nullopt;
    }
    const std::string_view floats = text.substr(12, 4);
    if (floats == "0064")
        header.double_floats = true;
    else if (floats != "0032") {
        error = "unknown .x float size " + std::string(floats);
        return std::nullopt;
    }
    return header;
}

namespace {

    std::unique_ptr<Lexer> lexer_for(std::span<const uint8_t> bytes, std::string& error)
    {
        // The size limit is checked before the header, so an oversized file is refused without
        // being read.
        if (bytes.size() > kMaxFileBytes) {
            error = "the .x file is larger than 64 MiB";
            return nullptr;
        }
        auto header = read_header(bytes, error);
        if (!header)
            return nullptr;
        const auto body = bytes.subspan(16);
        return header->binary ? make_binary_lexer(body, header->double_floats) : make_text_lexer(body);
    }

} // namespace

std::unique_ptr<File> File::read(std::span<const uint8_t> bytes, const Templates& templates, std::string& error)
{
    auto lexer = lexer_for(bytes, error);
    if (!lexer)
        return nullptr;
    auto file = std::make_unique<File>();
    file->templates_ = templates;
    Parser parser(*lexer, file->templates_);
    // On a parse error the partly filled file is discarded and null returned.
    if (!parser.run(file.get(), error))
        return nullptr;
    return file;
}

Data File::top(size_t index) const
{
    // An index out of range gives an empty Data; top-level objects start at depth 1 and are never
    // references.
    if (index >= top_.size())
        return {};
    return Data(this, top_[index], 1, false);
}

Data Data::child(size_t index) const
{
    // An empty Data is returned past kMaxDepth, so a walk through a deep tree or a loop of
    // references stops there.
    if (!object_ || index >= object_->children().size() || depth_ >= kMaxDepth)
        return {};
    const Child& c = object_->children()[index];
    if (!c.object)
        return {};
    // Each followed reference uses up one fetch. With a limit of 3, fetches 1 to 3 succeed; the
    // fourth pushes the single warning and, like every later one, returns empty.
    if (c.reference && file_) {
        if (file_->reference_fetches_ == kMaxReferenceFetches) {
            file_->warnings_.push_back("references are followed at most " + std::to_string(kMaxReferenceFetches)
                + " times; the rest are left out");
        }
        if (file_->reference_fetches_++ >= kMaxReferenceFetches)
            return {};
    }
    return Data(file_, c.object, depth_ + 1, c.reference);
}

std::optional<MemberSpan> Object::member(std::string_view name) const
{
    // Linear scan that returns the first member with that name.
    for (const MemberSpan& span : spans_)
        if (span.member->name == name)
            return span;
    return std::nullopt;
}

bool Templates::register_block(std::span<const uint8_t> bytes, std::string& error)
{
    auto lexer = lexer_for(bytes, error);
    if (!lexer)
        return false;
    // All or nothing: a block refused halfway leaves the set as it was.
    Templates staged = *this;
    Parser parser(*lexer, staged);
    if (!parser.run(nullptr, error))
        return false;
    *this = std::move(staged);
    return true;
}

bool Templates::add(std::shared_ptr<const Template> t, std::string& error)
{
    // Adding again with the same name and identifier succeeds and changes nothing; the same name
    // with another identifier, or a new name with a known identifier, is refused.
    if (const Template* known = find(t->name)) {
        if (known->id == t->id)
            return true;
        error = "template " + t->name + " is already known with the identifier " + known->id.text();
        return false;
    }
    if (const Template* known = find(t->id)) {
        error = "template " + t->name + " has the identifier of template " + known->name;
        return false;
    }
    // by_id_ stores a raw pointer owned by the shared_ptr in by_name_; the pointer is taken before
    // t is moved.
    by_id_.emplace(t->id.text(), t.get());
    by_name_.emplace(t->name, std::move(t));
    return true;
}

const Template* Templates::find(const std::string& name) const
{
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
}

const Template* Templates::find(const Guid& id) const
{
    auto it = by_id_.find(id.text());
    return it == by_id_.end() ? nullptr : it->second;
}

uint32_t primitive_size(Primitive p)
{
    switch (p) {
    case Primitive::Word:
    case Primitive::Sword:
        return 2;
    case Primitive::Dword:
    case Primitive::Sdword:
    case Primitive::Float:
        return 4;
    case Primitive::Double:
        return 8;
    case Primitive::Char:
    case Primitive::Uchar:
        return 1;
    case Primitive::String:
        // A string member is held as a pointer, so its size is the platform's pointer size.
        return sizeof(const char*);
    case Primitive::None:
        break;
    }
    return 0;
}

bool LockReader::u16(uint16_t& v)
{
    if (left() < 2)
        return false;
    v = plat::le::get_u16(bytes_, pos_);
    pos_ += 2;
    return true;
}

bool LockReader::u32(uint32_t& v)
{
    if (left() < 4)
        return false;
    v = plat::le::get_u32(bytes_, pos_);
    pos_ += 4;
    return true;
}

bool LockReader::f32(float& v)
{
    uint32_t bits = 0;
    if (!u32(bits))
        return false;
    std::memcpy(&v, &bits, 4);
    return true;
}

// Copies the pointer's own bytes out of the buffer, not the characters it points to.
bool LockReader::string(const char*& v)
{
    if (left() < sizeof v)
        return false;
    std::memcpy(&v, bytes_.data() + pos_, sizeof v);
    pos_ += sizeof v;
    return true;
}

bool LockReader::skip(uint64_t bytes)
{
    if (left() < bytes)
        return false;
    pos_ += static_cast<size_t>(bytes);
    return true;
}

} // namespace plat::xfile
