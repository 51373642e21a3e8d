/*
 * Tests the PNG functions: pictures survive encoding and decoding unchanged, alpha is dropped, cut
 * or damaged files are refused with a reason and an empty image, and WritePng leaves no temporary
 * file behind.
 */
#include "tests/support/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using scenario::Image;

// A picture that exercises every row filter: flat areas, gradients and noise.
Image TestPicture(uint32_t width, uint32_t height)
{
    Image image { width, height, std::vector<uint32_t>(size_t(width) * height) };
    uint32_t noise = 12345;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            // The top third is one flat colour, the middle third a gradient built from x and y,
            // and the bottom third pseudo-random noise, so different rows favour different
            // filters.
            uint32_t rgb = y < height / 3 ? 0xFF00FFu : y < 2 * height / 3 ? (x * 7) << 8 | (y * 3) : noise >> 8;
            // Alpha is forced to 0xFF because encoding drops it and decoding gives opaque pixels;
            // anything else would not compare equal.
            image.pixels[size_t(y) * width + x] = 0xFF000000u | (rgb & 0xFFFFFFu);
        }
    }
    return image;
}

TEST(PngFile, EncodedPicturesDecodeToTheSamePixels)
{
    // Covers a single pixel, odd sizes and a wide 641 × 3 picture.
    for (auto [w, h] : { std::pair { 1u, 1u }, { 3u, 7u }, { 64u, 48u }, { 641u, 3u } }) {
        const Image image = TestPicture(w, h);
        Image back;
        std::string error;
        ASSERT_TRUE(scenario::DecodePng(scenario::EncodePng(image), back, error)) << w << "x" << h << ": " << error;
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.pixels, image.pixels) << w << "x" << h;
    }
}

TEST(PngFile, AlphaIsNotKeptFramesAreOpaque)
{
    Image image { 2, 1, { 0x00123456u, 0x80ABCDEFu } };
    Image back;
    std::string error;
    ASSERT_TRUE(scenario::DecodePng(scenario::EncodePng(image), back, error)) << error;
    EXPECT_EQ(back.pixels, (std::vector<uint32_t> { 0xFF123456u, 0xFFABCDEFu }));
}

TEST(PngFile, DamagedFilesAreRefusedWithAReason)
{
    const std::vector<uint8_t> good = scenario::EncodePng(TestPicture(20, 10));
    Image out;
    std::string error;
    // Every seventh prefix length from 0, which includes the empty file and cuts inside the
    // signature, the header and the data; the whole file is never tried here.
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        error.clear();
        EXPECT_FALSE(scenario::DecodePng(std::span(good).first(cut), out, error)) << "cut at " << cut;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(out.empty());
    }
    std::vector<uint8_t> flipped = good;
    // Byte 40 lies in the second chunk, after the 8 signature bytes and the 25-byte IHDR chunk,
    // among the bytes its CRC covers.
    flipped[40] ^= 0x10; // inside the picture data: its checksum no longer matches
    EXPECT_FALSE(scenario::DecodePng(flipped, out, error));
    EXPECT_NE(error.find("checksum"), std::string::npos) << error;

    std::vector<uint8_t> sixteen_bit = good;
    // Byte 24 is the IHDR bit depth: 8 signature bytes, 4 length bytes and 4 type bytes, then 4
    // each for width and height.
    sixteen_bit[24] = 16; // bit depth, checksum left wrong: refused either way
    EXPECT_FALSE(scenario::DecodePng(sixteen_bit, out, error));
}

TEST(PngFile, WritesThroughATemporaryNameAndReadsBack)
{
    const auto folder = std::filesystem::temp_directory_path() / "tessaly_png_file_test";
    // Cleared first so that WritePng has to create the sub folder itself.
    std::filesystem::remove_all(folder);
    const Image image = TestPicture(5, 4);
    std::string error;
    ASSERT_TRUE(scenario::WritePng(folder / "sub" / "picture.png", image, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(folder / "sub" / "picture.png.part"));
    Image back;
    ASSERT_TRUE(scenario::ReadPng(folder / "sub" / "picture.png", back, error)) << error;
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_FALSE(scenario::ReadPng(folder / "missing.png", back, error));
    std::filesystem::remove_all(folder);
}

} // namespace
