/*
 * Serialises a tree of Node values as a .x file, in text or binary form. write_file writes the
 * 16-byte header for the chosen form, then each top-level node depth-first. text_node and
 * binary_node follow the same shape: a node with an empty type becomes a bare name inside
 * brackets, and any other node becomes its type, its name when present, its values, then its
 * children, closed. The binary form flattens the values across groups into list tokens.
 */
#include "tools/xfile-maker/xfile_writer.h"

#include <bit>
#include <cstdio>

namespace xmaker {

namespace {

    void text_node(const Node& node, int depth, std::string& out)
    {
        // Two spaces per level. Each group goes on its own line, each value is ended by ';' and
        // the group by ','; for example, {4, 0, 3, 2, 1} becomes "4;0;3;2;1;,".
        const std::string indent(static_cast<size_t>(depth) * 2, ' ');
        if (node.type.empty()) {
            out += indent + "{ " + node.name + " }\n";
            return;
        }
        out += indent + node.type + (node.name.empty() ? "" : " " + node.name) + " {\n";
        for (const auto& group : node.groups) {
            out += indent + "  ";
            for (const Value& v : group) {
                char buffer[32];
                switch (v.kind) {
                case Value::Kind::Integer:
                    std::snprintf(buffer, sizeof buffer, "%u", v.integer);
                    break;
                // Nine significant digits give back the same float.
                case Value::Kind::Float:
                    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v.number));
                    break;
                case Value::Kind::String:
                    // The buffer is cleared because strings are written quoted, straight from
                    // text.
                    buffer[0] = 0;
                    break;
                }
                out += v.kind == Value::Kind::String ? "\"" + v.text + "\"" : std::string(buffer);
                out += ';';
            }
            out += ",\n";
        }
        for (const Node& child : node.children)
            text_node(child, depth + 1, out);
        out += indent + "}\n";
    }

    // Little-endian: w16(0x1234) pushes 0x34 then 0x12, and w32 writes its low half first.
    struct BinaryOut {
        std::vector<uint8_t> bytes;
        void w16(uint16_t v)
        {
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        }
        void w32(uint32_t v)
        {
            w16(static_cast<uint16_t>(v));
            w16(static_cast<uint16_t>(v >> 16));
        }
        void name(const std::string& s)
        {
            // Token 1, a 32-bit length, then the raw bytes with no terminator.
            w16(1);
            w32(static_cast<uint32_t>(s.size()));
            bytes.insert(bytes.end(), s.begin(), s.end());
        }
    };

    // Runs of integers or floats become one list token each, running on across members.
    void binary_values(const Node& node, BinaryOut& out)
    {
        std::vector<const Value*> flat;
        for (const auto& group : node.groups)
            for (const Value& v : group)
                flat.push_back(&v);
        // Consecutive values of one kind share a token even across groups. For cube's positions,
        // the count 8 becomes a one-item integer list, and the 24 coordinates that follow become
        // one float list of 24.
        for (size_t i = 0; i < flat.size();) {
            const Value& first = *flat[i];
            if (first.kind == Value::Kind::String) {
                // A string is token 2, its length and its bytes, always followed by token 20.
                out.w16(2);
                out.w32(static_cast<uint32_t>(first.text.size()));
                out.bytes.insert(out.bytes.end(), first.text.begin(), first.text.end());
                out.w16(20);
                ++i;
                continue;
            }
            size_t end = i;
            while (end < flat.size() && flat[end]->kind == first.kind)
                ++end;
            out.w16(first.kind == Value::Kind::Integer ? 6 : 7);
            out.w32(static_cast<uint32_t>(end - i));
            for (; i < end; ++i)
                out.w32(
                    first.kind == Value::Kind::Integer ? flat[i]->integer : std::bit_cast<uint32_t>(flat[i]->number));
        }
    }

    void binary_node(const Node& node, BinaryOut& out)
    {
        // A node with an empty type is written only as a name between tokens 10 and 11, as the
        // text form writes it inside braces.
        if (node.type.empty()) {
            out.w16(10);
            out.name(node.name);
            out.w16(11);
            return;
        }
        out.name(node.type);
        if (!node.name.empty())
            out.name(node.name);
        out.w16(10);
        binary_values(node, out);
        for (const Node& child : node.children)
            binary_node(child, out);
        out.w16(11);
    }

} // namespace

std::vector<uint8_t> write_file(const std::vector<Node>& top, Form form)
{
    if (form == Form::Text) {
        std::string out = "xof 0303txt 0032\n";
        for (const Node& node : top)
            text_node(node, 0, out);
        return { out.begin(), out.end() };
    }
    BinaryOut out;
    const char* header = "xof 0303bin 0032";
    // Copies exactly the 16 header characters, leaving out the terminating zero.
    out.bytes.assign(header, header + 16);
    for (const Node& node : top)
        binary_node(node, out);
    return out.bytes;
}

} // namespace xmaker
