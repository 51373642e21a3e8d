#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes .x files, text or binary, from a tree of data objects whose values are given in member
// order. Used to make the sample models and test files; it declares no templates, so the
// objects must be of templates the reader already knows.
namespace xmaker {

struct Value {
    enum class Kind : uint8_t { Integer, Float, String };
    Kind kind = Kind::Integer;
    uint32_t integer = 0;
    float number = 0;
    std::string text;

    static Value i(uint32_t v) { return { Kind::Integer, v, 0, {} }; }
    static Value f(float v) { return { Kind::Float, 0, v, {} }; }
    static Value s(std::string v) { return { Kind::String, 0, 0, std::move(v) }; }
};

struct Node {
    std::string type; // template name; empty for a reference
    std::string name; // object name, or the name a reference points at
    // Values in member order; a group is one line in text (a vector, a face, a key).
    std::vector<std::vector<Value>> groups;
    std::vector<Node> children;

    static Node reference(std::string target)
    {
        Node n;
        n.name = std::move(target);
        return n;
    }
    Node& add(std::vector<Value> group)
    {
        groups.push_back(std::move(group));
        return *this;
    }
};

enum class Form : uint8_t { Text, Binary };

std::vector<uint8_t> write_file(const std::vector<Node>& top, Form form);

} // namespace xmaker
