/*
 * Builds the game's data files from manifest text: the fixed-size map part file, the spawn list it
 * holds, Shift-JIS text resources rendered from UTF-8 templates, and single parts cut from a text
 * source that holds several files. EncodeMapParts writes into a buffer that is zero-filled to its
 * full size, through helpers that store little-endian words at fixed offsets. ParseSpawns feeds
 * EncodeMapParts, and TextPart feeds RenderTextTemplate; parsing fails as a whole as soon as any
 * item is malformed.
 */
#include "tools/sample-resources/data_makers.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/sjis/sjis.h"
#include "tools/sample-resources/manifest_reader.h"

namespace samples {
namespace {

    // Writes the least significant byte first, so the file is little-endian on any host; the
    // caller must already have sized out to at least at + 4.
    void put_u32(std::vector<uint8_t>& out, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }

    // std::bit_cast keeps the float's IEEE bit pattern unchanged, so the game reads back exactly
    // the same value.
    void put_f32(std::vector<uint8_t>& out, size_t at, float v) { put_u32(out, at, std::bit_cast<uint32_t>(v)); }

    // Accepts only text that is a float from its first character to its last: "1.5" parses, "1.5x"
    // and " " do not.
    std::optional<float> parse_float(const std::string& text)
    {
        // strtof on an empty string consumes nothing yet leaves end on the terminator, so without
        // this check "" would pass as 0.
        if (text.empty())
            return std::nullopt;
        char* end = nullptr;
        float v = std::strtof(text.c_str(), &end);
        if (*end != '\0')
            return std::nullopt;
        return v;
    }

} // namespace

std::vector<uint8_t> EncodeMapParts(float width, float height, const std::vector<MapSpawn>& spawns)
{
    // Zero-filled at the full size, so the reserved field and every unused entry stay zero.
    std::vector<uint8_t> out(kMapPartsSize, 0);
    put_f32(out, 0, width);
    put_f32(out, 4, 0.0f);
    put_f32(out, 8, height);
    put_u32(out, 12, static_cast<uint32_t>(spawns.size()));
    // The loop never writes past entry 511, so writes stay inside the buffer; ParseSpawns already
    // rejects more than that.
    for (size_t i = 0; i < spawns.size() && i < kMapPartsEntries; ++i) {
        // Entry i starts after the 16-byte header: entry 0 at 16, and entry 511 at 8192, ending at
        // 8208, which is kMapPartsSize.
        size_t at = 16 + 16 * i;
        put_u32(out, at, static_cast<uint32_t>(spawns[i].type));
        put_f32(out, at + 4, spawns[i].x);
        put_f32(out, at + 8, spawns[i].y);
        put_f32(out, at + 12, spawns[i].z);
    }
    return out;
}

std::optional<std::vector<MapSpawn>> ParseSpawns(const std::string& text)
{
    std::vector<MapSpawn> spawns;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(';', pos);
        // The last item has no ';' after it and runs to the end of the text. A trailing ';' just
        // ends the loop, but ";;" gives an empty item that has no '@' and fails.
        std::string item = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        size_t at = item.find('@');
        if (at == std::string::npos)
            return std::nullopt;
        auto type = ParseInt(item.substr(0, at));
        std::string rest = item.substr(at + 1);
        // The second comma is searched for only when a first one exists, and z takes everything
        // after it, so "1@1,2,3,4" gives z "3,4" and fails in parse_float.
        size_t c1 = rest.find(','), c2 = c1 == std::string::npos ? c1 : rest.find(',', c1 + 1);
        if (!type || c2 == std::string::npos)
            return std::nullopt;
        auto x = parse_float(rest.substr(0, c1));
        auto y = parse_float(rest.substr(c1 + 1, c2 - c1 - 1));
        auto z = parse_float(rest.substr(c2 + 1));
        if (!x || !y || !z)
            return std::nullopt;
        spawns.push_back({ static_cast<int32_t>(*type), *x, *y, *z });
    }
    // The count is checked only after every item has parsed, so a malformed item is reported the
    // same way as too many items.
    if (spawns.size() > kMapPartsEntries)
        return std::nullopt;
    return spawns;
}

std::optional<std::string> RenderTextTemplate(const std::string& utf8, const std::string& name)
{
    std::string text;
    for (size_t i = 0; i < utf8.size();) {
        // compare clamps its length at the end of the string, so a partial "{na" near the end
        // simply does not match.
        if (utf8.compare(i, 6, "{name}") == 0) {
            text += name;
            i += 6;
        } else if (utf8[i] == '\r') {
            ++i;
        } else if (utf8[i] == '\n') {
            text += "\r\n";
            ++i;
        } else {
            text += utf8[i++];
        }
    }
    std::string sjis = plat::sjis::from_utf8(text);
    // The converter turns what it cannot map into '?': catch that by converting back.
    if (plat::sjis::to_utf8(sjis) != text)
        return std::nullopt;
    // Returned only when the round trip reproduced the exact UTF-8 text.
    return sjis;
}

std::optional<std::string> TextPart(const std::string& utf8, const std::string& name)
{
    static constexpr std::string_view kMarker = "=== ";
    std::optional<std::string> part;
    for (size_t at = 0; at < utf8.size();) {
        size_t end = utf8.find('\n', at);
        end = end == std::string::npos ? utf8.size() : end + 1;
        std::string_view line(utf8.data() + at, end - at);
        at = end;
        // A marker line seen before the wanted one is skipped; once the part has started, the next
        // marker ends it.
        if (line.starts_with(kMarker)) {
            if (part)
                break;
            line.remove_prefix(kMarker.size());
            // Trims the line end and trailing spaces, so "=== intro \r\n" matches the name
            // "intro".
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
                line.remove_suffix(1);
            if (line == name)
                part.emplace();
        } else if (part) {
            // Lines keep their own line endings, which RenderTextTemplate then turns into CR LF.
            part->append(line);
        }
    }
    return part;
}

} // namespace samples
