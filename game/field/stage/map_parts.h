#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// A field's map part file: the picture size and up to 512 spawn points, 8208 bytes, little-endian.
// The field loader reads it and the map editor writes it back.
struct MapPart {
    int32_t type = 0; // 0 = empty entry; 16..2000 spawn, 224..999 random-enemy codes
    float x = 0;
    float y = 0; // height
    float z = 0; // depth
};

inline constexpr size_t kMapPartEntries = 512;
inline constexpr size_t kMapPartFileSize = 16 + 16 * kMapPartEntries;

struct MapPartImage {
    float width = 0; // picture width in pixels
    float reserved = 0; // never read; written back as loaded
    float height = 0;
    int32_t count = 0; // entries in use, as the editor counted them
    std::array<MapPart, kMapPartEntries> parts {};
};

// The part image of the field loaded last (the map editor edits it in place).
extern MapPartImage MapParts;

// "resource\MAPDATA\stage%02d\field%02d_%02dP.pat" as the game names it.
std::string MapPartFileName(int32_t stage, int32_t quest, int32_t field);

// The bytes over a zero-filled image. A file of any other length than 8208 bytes is used as far
// as it goes (the rest stays zero), logged, and answered false.
bool ParseMapParts(std::span<const uint8_t> bytes, MapPartImage& image);
std::array<uint8_t, kMapPartFileSize> SerializeMapParts(const MapPartImage& image);

// The file's values as the loader may use them: the number of entries to read (0..512), and a
// picture side in pixels (0 for a negative or non-finite value, at most 16384).
int32_t UsedMapPartCount(const MapPartImage& image);
int32_t MapSidePixels(float pixels);
// A position truncated towards zero and held inside the i32 range; false when it is not finite.
bool MapCoordinate(float value, int32_t& out);

// Reads the field's part file into image (zero-filled first). False when the file is missing
// (image left empty) or malformed.
bool LoadMapParts(MapPartImage& image, int32_t stage, int32_t quest, int32_t field);
// Writes image as the field's part file, whole or not at all.
bool SaveMapParts(const MapPartImage& image, int32_t stage, int32_t quest, int32_t field);
