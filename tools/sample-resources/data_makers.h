#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game's data files for the sample set.
namespace samples {

struct MapSpawn {
    int32_t type = 0;
    float x = 0, y = 0, z = 0;
};

inline constexpr size_t kMapPartsSize = 8208; // header of 16 bytes and 512 entries of 16
inline constexpr size_t kMapPartsEntries = 512;

// A field's map part file: f32 width, f32 reserved, f32 height, i32 entry count, then 512
// entries {i32 type, f32 x, f32 height, f32 depth}, all little-endian.
std::vector<uint8_t> EncodeMapParts(float width, float height, const std::vector<MapSpawn>& spawns);

// "type@x,y,z;type@x,y,z;..." (an empty text is no spawns); nullopt when malformed or longer
// than the file holds.
std::optional<std::vector<MapSpawn>> ParseSpawns(const std::string& text);

// A text resource from a UTF-8 template: every "{name}" becomes name, lines end in CR LF as
// the game's text files do, and the result is Shift-JIS. nullopt when the text does not
// convert (a character outside code page 932).
std::optional<std::string> RenderTextTemplate(const std::string& utf8, const std::string& name);

// One part of a text source that holds several files: the lines after the marker line
// "=== NAME" up to the next marker or the end (one source keeps a stage's scripts together, so
// its story reads in one place). nullopt when the source has no such marker.
std::optional<std::string> TextPart(const std::string& utf8, const std::string& name);

} // namespace samples
