/*
 * Reads the shared token grammar into templates and data objects. run loops over top-level blocks:
 * template blocks pass through parse_template, parse_member and parse_restrictions and are added
 * to the parser's Templates; data objects pass through parse_object, which packs members with
 * parse_members and parse_value and then recurses into children. Every decision rests on a single
 * token of lookahead: peek fills it, and callers consume it either with take or by clearing
 * has_lookahead_. Only after the whole input is read does resolve_references link each {name} or
 * {id} child to an object, recording a warning for each one that matches nothing.
 */
#include "platform/xfile/parser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <span>
#include <unordered_map>

namespace plat::xfile {

namespace {

    // Case folding covers ASCII only: adding 32 turns 'A'..'Z' into 'a'..'z', and every other byte
    // compares as it is.
    bool equal_nocase(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
        });
    }

    // Maps type keywords to primitives without regard to case. Several spellings share one
    // primitive (BYTE is UCHAR; LPSTR, CSTRING and UNICODE are STRING), and a name not listed
    // gives None, which callers take to mean a template type.
    Primitive primitive_named(std::string_view name)
    {
        struct Entry {
            const char* name;
            Primitive p;
        };
        static const Entry table[] = {
            { "WORD", Primitive::Word },
            { "DWORD", Primitive::Dword },
            { "FLOAT", Primitive::Float },
            { "DOUBLE", Primitive::Double },
            { "CHAR", Primitive::Char },
            { "UCHAR", Primitive::Uchar },
            { "BYTE", Primitive::Uchar },
            { "SWORD", Primitive::Sword },
            { "SDWORD", Primitive::Sdword },
            { "STRING", Primitive::String },
            { "LPSTR", Primitive::String },
            { "CSTRING", Primitive::String },
            { "UNICODE", Primitive::String },
        };
        for (const Entry& e : table)
            if (equal_nocase(name, e.name))
                return e.p;
        return Primitive::None;
    }

    // Only these primitives may size a later array; FLOAT, DOUBLE and STRING cannot.
    bool integer_primitive(Primitive p)
    {
        return p == Primitive::Word || p == Primitive::Dword || p == Primitive::Char || p == Primitive::Uchar
            || p == Primitive::Sword || p == Primitive::Sdword;
    }

    // Clamps to UINT64_MAX instead of wrapping, so a product of huge counts still compares larger
    // than any input left: 2^40 times 2^40 gives UINT64_MAX, not 0.
    uint64_t saturating_mul(uint64_t a, uint64_t b)
    {
        if (a != 0 && b > UINT64_MAX / a)
            return UINT64_MAX;
        return a * b;
    }

    uint64_t saturating_add(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

    // Writes the value's bytes in little-endian order on any host, reversing them on big-endian
    // ones.
    template <typename T> void append(std::vector<uint8_t>& out, T value)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(bytes, bytes + sizeof(T));
        out.insert(out.end(), bytes, bytes + sizeof(T));
    }

    bool is_word(const Token& t, const char* word) { return t.kind == Tok::Name && equal_nocase(t.text, word); }

} // namespace

// Fills the lookahead on demand. The returned pointer refers to lookahead_, so it is valid only
// until the next take or peek that reads the lexer.
bool Parser::peek(const Token*& token, std::string& error)
{
    if (!has_lookahead_) {
        if (!lexer_.next(lookahead_, error))
            return false;
        has_lookahead_ = true;
    }
    token = &lookahead_;
    return true;
}

// A peeked token is handed out first so that it is never lost.
bool Parser::take(Token& token, std::string& error)
{
    if (has_lookahead_) {
        token = std::move(lookahead_);
        has_lookahead_ = false;
        return true;
    }
    return lexer_.next(token, error);
}

bool Parser::expect(Tok kind, const char* what, std::string& error)
{
    Token t;
    if (!take(t, error))
        return false;
    if (t.kind != kind) {
        error = std::string("expected ") + what;
        return false;
    }
    return true;
}

// Drops commas and semicolons between values. It returns false only when the lexer fails;
// otherwise it returns true with the next other token already peeked.
bool Parser::skip_separators(std::string& error)
{
    const Token* t = nullptr;
    while (peek(t, error)) {
        if (t->kind != Tok::Comma && t->kind != Tok::Semicolon)
            return true;
        has_lookahead_ = false;
    }
    return false;
}

bool Parser::run(File* file, std::string& error)
{
    for (;;) {
        if (!skip_separators(error))
            return false;
        Token t;
        if (!take(t, error))
            return false;
        if (t.kind == Tok::End)
            break;
        if (t.kind != Tok::Name) {
            error = "expected a template or a data object";
            return false;
        }
        if (is_word(t, "template")) {
            if (!parse_template(error))
                return false;
            continue;
        }
        // With no file, the input may hold templates only, so any other name refuses it.
        if (!file) {
            error = "a template block holds the data object " + t.text;
            return false;
        }
        // Top-level objects start at depth 1, so kMaxDepth counts the top level as one of its
        // levels.
        Object* object = parse_object(*file, t.text, 1, error);
        if (!object)
            return false;
        file->top_.push_back(object);
    }
    // References are resolved only after every object exists, so a reference to an object written
    // later in the file still finds it.
    if (file)
        resolve_references(*file);
    return true;
}

bool Parser::parse_template(std::string& error)
{
    // The template is built in full before templates_.add, so one refused partway is never
    // registered.
    auto t = std::make_shared<Template>();
    Token name;
    if (!take(name, error))
        return false;
    if (name.kind != Tok::Name) {
        error = "a template has no name";
        return false;
    }
    t->name = name.text;
    if (!expect(Tok::OBrace, "{ after a template name", error))
        return false;
    Token id;
    if (!take(id, error))
        return false;
    if (id.kind != Tok::Guid) {
        error = "template " + t->name + " has no identifier";
        return false;
    }
    t->id = id.guid;
    for (;;) {
        const Token* next = nullptr;
        if (!peek(next, error))
            return false;
        if (next->kind == Tok::CBrace) {
            has_lookahead_ = false;
            break;
        }
        if (next->kind == Tok::Semicolon || next->kind == Tok::Comma) {
            has_lookahead_ = false;
            continue;
        }
        if (next->kind == Tok::OBracket) {
            has_lookahead_ = false;
            if (!parse_restrictions(*t, error))
                return false;
            continue;
        }
        if (next->kind == Tok::End) {
            error = "template " + t->name + " is not closed";
            return false;
        }
        if (!parse_member(*t, error)) {
            error = "template " + t->name + ": " + error;
            return false;
        }
    }
    // Members nest one level deeper than the deepest template they use; each template knows
    // its own depth, so this stays one pass however the templates are stacked.
    for (const Member& m : t->members)
        if (m.type)
            t->nesting = std::max(t->nesting, m.type->nesting + 1);
    // This bound keeps the recursion of parse_members through template members no deeper than
    // kMaxDepth.
    if (t->nesting > kMaxDepth) {
        error = "template " + t->name + " nests deeper than 64 levels";
        return false;
    }
    // min_values is the fewest values one element can hold, which parse_members uses to refuse
    // counts the input cannot supply. For a template of three FLOATs it is 3; adding "array Vector
    // v[4]" adds 12, while "array DWORD f[n]" adds nothing because n may be 0.
    for (const Member& m : t->members) {
        uint64_t fixed = 1;
        bool varying = false;
        for (const Dimension& d : m.dimensions) {
            if (d.member >= 0)
                varying = true;
            else
                fixed = saturating_mul(fixed, d.fixed);
        }
        const uint64_t each = m.type ? m.type->min_values : 1;
        if (!varying)
            t->min_values = saturating_add(t->min_values, saturating_mul(each, fixed));
    }
    return templates_.add(std::move(t), error);
}

bool Parser::parse_member(Template& t, std::string& error)
{
    Token word;
    if (!take(word, error))
        return false;
    Member m;
    // The array keyword comes before the type.
    if (is_word(word, "array")) {
        m.array = true;
        if (!take(word, error))
            return false;
    }
    if (word.kind != Tok::Name) {
        error = "a member has no type";
        return false;
    }
    m.primitive = primitive_named(word.text);
    if (m.primitive == Primitive::None) {
        m.type = templates_.find(word.text);
        if (!m.type) {
            error = "a member of the unknown template " + word.text;
            return false;
        }
    }
    // The member name is optional; an unnamed member leaves m.name empty.
    const Token* next = nullptr;
    if (!peek(next, error))
        return false;
    if (next->kind == Tok::Name) {
        m.name = next->text;
        has_lookahead_ = false;
    }
    for (;;) {
        if (!peek(next, error))
            return false;
        if (next->kind != Tok::OBracket)
            break;
        has_lookahead_ = false;
        Token dim;
        if (!take(dim, error))
            return false;
        Dimension d;
        // A fixed size must be an integer from 0 to UINT32_MAX.
        if (dim.kind == Tok::Integer && dim.integer >= 0 && dim.integer <= UINT32_MAX) {
            d.fixed = static_cast<uint32_t>(dim.integer);
        } else if (dim.kind == Tok::Name) {
            // Only members already pushed are searched, so a size member must come before its
            // array. The loop does not stop at a match, so when names repeat the last matching
            // member wins.
            for (size_t i = 0; i < t.members.size(); ++i) {
                const Member& earlier = t.members[i];
                if (earlier.name == dim.text && !earlier.array && integer_primitive(earlier.primitive))
                    d.member = static_cast<int>(i);
            }
            if (d.member < 0) {
                error = "array " + m.name + " is sized by " + dim.text + ", which is no earlier integer member";
                return false;
            }
        } else {
            error = "array " + m.name + " has a malformed size";
            return false;
        }
        if (!expect(Tok::CBracket, "]", error))
            return false;
        m.dimensions.push_back(d);
    }
    // The array keyword and a bracketed size must appear together: "DWORD n[3]" and "array DWORD
    // n" are both refused.
    if (m.array != !m.dimensions.empty()) {
        error = "member " + m.name + (m.array ? " is an array without a size" : " has a size but is no array");
        return false;
    }
    t.members.push_back(std::move(m));
    return true;
}

// Runs after '[' has been consumed. Any run of dots opens the template to every child type;
// otherwise a list of names, each optionally followed by an identifier, restricts its children.
bool Parser::parse_restrictions(Template& t, std::string& error)
{
    const Token* next = nullptr;
    if (!peek(next, error))
        return false;
    if (next->kind == Tok::Dot) {
        while (peek(next, error) && next->kind == Tok::Dot)
            has_lookahead_ = false;
        t.openness = Openness::Open;
        return expect(Tok::CBracket, "] after ...", error);
    }
    for (;;) {
        Token name;
        if (!take(name, error))
            return false;
        if (name.kind == Tok::CBracket)
            break;
        if (name.kind == Tok::Comma)
            continue;
        if (name.kind != Tok::Name) {
            error = "template " + t.name + " has a malformed restriction";
            return false;
        }
        // BINARY marks the template as open, and the check below never lowers Open to Restricted,
        // so the order of entries does not matter.
        if (is_word(name, "BINARY") || is_word(name, "BINARY_RESOURCE")) {
            t.binary = true;
            t.openness = Openness::Open;
            continue;
        }
        Restriction r;
        r.name = name.text;
        if (!peek(next, error))
            return false;
        if (next->kind == Tok::Guid) {
            r.id = next->guid;
            r.has_id = true;
            has_lookahead_ = false;
        }
        t.restrictions.push_back(std::move(r));
        if (t.openness != Openness::Open)
            t.openness = Openness::Restricted;
    }
    return true;
}

// Runs after the type name has been taken; depth is 1 at the top level and grows by one for each
// nested child.
Object* Parser::parse_object(File& file, const std::string& type_name, uint32_t depth, std::string& error)
{
    if (depth > kMaxDepth) {
        error = "data objects nest deeper than 64 levels";
        return nullptr;
    }
    const Template* t = file.templates_.find(type_name);
    if (!t) {
        error = "a data object of the unknown template " + type_name;
        return nullptr;
    }
    if (t->binary) {
        error = "binary data objects (" + type_name + ") are not read";
        return nullptr;
    }
    // The object joins file.objects_ before its members or children are read, so objects_ holds
    // parents ahead of their children, in file order.
    file.objects_.push_back(std::make_unique<Object>());
    Object& object = *file.objects_.back();
    object.type_ = t;
    Token token;
    if (!take(token, error))
        return nullptr;
    // The object name is optional.
    if (token.kind == Tok::Name) {
        object.name_ = std::move(token.text);
        if (!take(token, error))
            return nullptr;
    }
    if (token.kind != Tok::OBrace) {
        error = "expected { after " + type_name + " " + object.name_;
        return nullptr;
    }
    const Token* next = nullptr;
    if (!peek(next, error))
        return nullptr;
    // An optional identifier may follow '{' directly.
    if (next->kind == Tok::Guid) {
        object.id_ = next->guid;
        object.has_id_ = true;
        has_lookahead_ = false;
    }
    // string_slots_ belongs to the parser and is shared by all objects. It is cleared here and
    // filled by parse_members, and the pointers are patched before any child is parsed, because
    // each child clears it again.
    string_slots_.clear();
    if (!parse_members(object, *t, 0, error)) {
        error = type_name + " " + object.name_ + ": " + error;
        return nullptr;
    }
    // Pointers are written only after every member has been read: data_ and strings_ both grow
    // while members are read, and either could move, so an earlier c_str() could dangle.
    for (auto [offset, index] : string_slots_) {
        const char* text = object.strings_[index].c_str();
        std::memcpy(object.data_.data() + offset, &text, sizeof text);
    }
    // After the members come children, until '}'.
    for (;;) {
        if (!skip_separators(error))
            return nullptr;
        if (!take(token, error))
            return nullptr;
        if (token.kind == Tok::CBrace)
            return &object;
        Child child;
        if (token.kind == Tok::OBrace) {
            child.reference = true;
            if (!parse_reference(child, error))
                return nullptr;
        } else if (token.kind == Tok::Name) {
            // A Closed template refuses every named child. A Restricted one checks known types
            // against its list by name and, where the list gives one, by identifier; an unknown
            // type skips that check and is refused by the recursive call.
            const Template* ct = file.templates_.find(token.text);
            if (t->openness == Openness::Closed) {
                error = type_name + " " + object.name_ + " takes no child objects";
                return nullptr;
            }
            if (t->openness == Openness::Restricted && ct) {
                bool allowed = std::any_of(t->restrictions.begin(), t->restrictions.end(),
                    [&](const Restriction& r) { return r.name == ct->name && (!r.has_id || r.id == ct->id); });
                if (!allowed) {
                    error = type_name + " " + object.name_ + " does not take a " + ct->name;
                    return nullptr;
                }
            }
            child.object = parse_object(file, token.text, depth + 1, error);
            if (!child.object)
                return nullptr;
        } else {
            error = "unexpected token in " + type_name + " " + object.name_
                + (token.kind == Tok::End ? " (the file ends inside it)" : "");
            return nullptr;
        }
        object.children_.push_back(std::move(child));
    }
}

// Runs after '{' has been consumed. It accepts a name, an identifier, or a name followed by an
// identifier: "{a <id>}" is read, while "{<id> a}", "{a b}" and "{<id> <id>}" are refused.
bool Parser::parse_reference(Child& child, std::string& error)
{
    for (;;) {
        Token t;
        if (!take(t, error))
            return false;
        if (t.kind == Tok::CBrace) {
            if (child.ref_name.empty() && !child.ref_has_id) {
                error = "an empty reference {}";
                return false;
            }
            return true;
        }
        if (t.kind == Tok::Name && child.ref_name.empty() && !child.ref_has_id) {
            child.ref_name = std::move(t.text);
        } else if (t.kind == Tok::Guid && !child.ref_has_id) {
            child.ref_id = t.guid;
            child.ref_has_id = true;
        } else {
            error = "a malformed reference";
            return false;
        }
    }
}

// Appends one element of t to object.data_, recursing one nesting level deeper for each template
// member. Only the outermost call, at nesting 0, records member spans, so nested members fall
// inside the span of the outer member that holds them.
bool Parser::parse_members(Object& object, const Template& t, uint32_t nesting, std::string& error)
{
    // The values of this element's members that later ones may count by. Templates have a handful
    // of members, so these sit on the stack: an array of thousands of small elements (vectors,
    // faces) then costs no allocation per element.
    std::array<int64_t, 8> few {};
    std::vector<int64_t> many;
    if (t.members.size() > few.size())
        many.assign(t.members.size(), 0);
    // integers holds the values of this element's members only; each recursive call has its own,
    // so a size member refers to its own element.
    const std::span<int64_t> integers
        = many.empty() ? std::span<int64_t>(few.data(), t.members.size()) : std::span<int64_t>(many);
    for (size_t i = 0; i < t.members.size(); ++i) {
        const Member& m = t.members[i];
        const size_t start = object.data_.size();
        uint64_t count = 1;
        for (const Dimension& d : m.dimensions) {
            // A size member holds its token's full signed value, so an array sized by a member
            // read as -1 is refused here.
            int64_t size = d.member >= 0 ? integers[static_cast<size_t>(d.member)] : d.fixed;
            if (size < 0) {
                error = "array " + m.name + " has a negative size";
                return false;
            }
            count = saturating_mul(count, static_cast<uint64_t>(size));
        }
        // Each value needs input, so counts are checked against the bytes left first. For example,
        // 1,000,000 elements of a 3-value template at 4 bytes per value need 12,000,000 bytes
        // left; a saturated count always fails.
        const uint64_t each = m.type ? m.type->min_values : 1;
        // Every value needs input; a count the rest of the file cannot hold is refused before
        // anything is made for it.
        const uint64_t needed = saturating_mul(saturating_mul(count, each), lexer_.bytes_per_value());
        if (needed > lexer_.remaining()) {
            error = "member " + m.name + " counts " + std::to_string(count) + " elements, more than the file holds";
            return false;
        }
        // A template of empty members adds no bytes however often it is repeated.
        if (each != 0) {
            for (uint64_t n = 0; n < count; ++n) {
                if (m.type) {
                    if (!parse_members(object, *m.type, nesting + 1, error))
                        return false;
                } else if (!parse_value(object, m.primitive, m.array ? nullptr : &integers[i], error)) {
                    error = "member " + m.name + ": " + error;
                    return false;
                }
            }
        }
        if (nesting == 0) {
            MemberSpan span;
            span.member = &m;
            span.offset = static_cast<uint32_t>(start);
            span.size = static_cast<uint32_t>(object.data_.size() - start);
            // The count is 1 for members that are not arrays, as MemberSpan documents.
            span.count = m.array ? count : 1;
            object.spans_.push_back(span);
        }
    }
    return true;
}

bool Parser::parse_value(Object& object, Primitive p, int64_t* integer, std::string& error)
{
    // Separators are skipped before each value, so "1;2;" and "1,2" read the same way.
    if (!skip_separators(error))
        return false;
    Token t;
    if (!take(t, error))
        return false;
    std::vector<uint8_t>& out = object.data_;
    if (p == Primitive::String) {
        // An unquoted name is also accepted as a string value.
        if (t.kind != Tok::String && t.kind != Tok::Name) {
            error = "expected a string";
            return false;
        }
        // A zeroed slot the size of a pointer is reserved here; parse_object writes the real
        // pointer once the object's members are complete.
        string_slots_.emplace_back(out.size(), object.strings_.size());
        object.strings_.push_back(std::move(t.text));
        out.insert(out.end(), sizeof(const char*), 0);
        return true;
    }
    if (t.kind != Tok::Integer && t.kind != Tok::Float) {
        error = t.kind == Tok::End ? "the file ends inside a data object" : "expected a number";
        return false;
    }
    // The size slot gets the token's raw value before truncation: a WORD written as 70000 counts
    // 70000 elements but packs as 4464 (70000 - 65536).
    if (integer)
        *integer = t.integer;
    switch (p) {
    case Primitive::Word:
    case Primitive::Sword:
        append(out, static_cast<uint16_t>(t.integer));
        break;
    case Primitive::Dword:
    case Primitive::Sdword:
        append(out, static_cast<uint32_t>(t.integer));
        break;
    case Primitive::Float: {
        // Values past the float range become infinities rather than an undefined conversion.
        const double v = t.number;
        // Integer tokens are accepted as well, since the lexer sets number for them too.
        append(out, v > FLT_MAX ? HUGE_VALF : v < -FLT_MAX ? -HUGE_VALF : static_cast<float>(v));
        break;
    }
    case Primitive::Double:
        append(out, t.number);
        break;
    case Primitive::Char:
    case Primitive::Uchar:
        append(out, static_cast<uint8_t>(t.integer));
        break;
    default:
        error = "a member of no type";
        return false;
    }
    return true;
}

void Parser::resolve_references(File& file)
{
    // Both maps cover every object, nested ones included. emplace keeps the first entry, so when
    // names or identifiers repeat, a reference resolves to the earliest such object in file order.
    std::unordered_map<std::string, Object*> by_name;
    std::unordered_map<std::string, Object*> by_id;
    for (const auto& o : file.objects_) {
        if (!o->name_.empty())
            by_name.emplace(o->name_, o.get());
        if (o->has_id_)
            by_id.emplace(o->id_.text(), o.get());
    }
    for (const auto& o : file.objects_) {
        for (Child& c : o->children_) {
            if (!c.reference)
                continue;
            // When a reference gives both a name and an identifier, only the name is used.
            if (!c.ref_name.empty()) {
                auto it = by_name.find(c.ref_name);
                if (it != by_name.end())
                    c.object = it->second;
            } else {
                auto it = by_id.find(c.ref_id.text());
                if (it != by_id.end())
                    c.object = it->second;
            }
            // An unresolved reference keeps a null object and adds a warning instead of refusing
            // the file.
            if (!c.object)
                file.warnings_.push_back("reference {" + (c.ref_name.empty() ? c.ref_id.text() : c.ref_name) + "} in "
                    + o->type_->name + " " + o->name_ + " names no object");
        }
    }
}

} // namespace plat::xfile
