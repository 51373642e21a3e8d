#pragma once
#include "tests/support/image.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// PNG files for frame dumps, golden images and screenshots: written as 8-bit RGB, read back as
// 8-bit RGB or RGBA (non-interlaced), which covers every file this harness writes.
namespace scenario {

std::vector<uint8_t> EncodePng(const Image& image);
// False, with a reason, for anything that is not an 8-bit RGB/RGBA non-interlaced PNG or is cut
// short; the image is left empty then.
bool DecodePng(std::span<const uint8_t> file, Image& out, std::string& error);

// Written to a temporary name and renamed, so a reader never sees half a file.
bool WritePng(const std::filesystem::path& path, const Image& image, std::string& error);
bool ReadPng(const std::filesystem::path& path, Image& out, std::string& error);

} // namespace scenario
