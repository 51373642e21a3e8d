#pragma once
#include "platform/xfile/file.h"
#include "platform/xfile/lexer.h"

#include <memory>
#include <string>

// The grammar shared by template blocks and data files, over the tokens of either form.
namespace plat::xfile {

class Parser {
public:
    Parser(Lexer& lexer, Templates& templates)
        : lexer_(lexer)
        , templates_(templates)
    {
    }

    // Reads the rest of the input. With file null only templates may appear.
    bool run(File* file, std::string& error);

private:
    bool peek(const Token*& token, std::string& error);
    bool take(Token& token, std::string& error);
    bool expect(Tok kind, const char* what, std::string& error);
    bool skip_separators(std::string& error);

    bool parse_template(std::string& error);
    bool parse_member(Template& t, std::string& error);
    bool parse_restrictions(Template& t, std::string& error);

    Object* parse_object(File& file, const std::string& type_name, uint32_t depth, std::string& error);
    bool parse_members(Object& object, const Template& t, uint32_t nesting, std::string& error);
    bool parse_value(Object& object, Primitive p, int64_t* integer, std::string& error);
    bool parse_reference(Child& child, std::string& error);
    void resolve_references(File& file);

    Lexer& lexer_;
    Templates& templates_;
    Token lookahead_;
    bool has_lookahead_ = false;
    std::vector<std::pair<size_t, size_t>> string_slots_; // (data offset, string index) of the object in hand
};

} // namespace plat::xfile
