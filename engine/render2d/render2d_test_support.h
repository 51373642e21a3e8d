#pragma once
// Test helpers for the drawing modules: the headless device with the texture, sheet and
// ZoroSimple modules started, a fresh current folder for image files, the log captured, and
// small image files made in memory.
#include "engine/core/file_system.h"
#include "engine/render2d/log_capture_test_support.h"
#include "engine/render2d/scratch_folder_test_support.h"
#include "engine/render2d/sheet.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_app_link.h"
#include "engine/render2d/zoro_device.h"
#include "engine/render2d/zoro_simple.h"
#include "platform/gfx/png_writer.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace r2dtest {

using Pixels = std::vector<uint32_t>;

// An image of ARGB pixels, row after row.
struct Image {
    uint32_t width = 0, height = 0;
    Pixels pixels;
    uint32_t at(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
};

inline std::vector<uint8_t> EncodePng(const Image& image)
{
    std::vector<uint8_t> file;
    EXPECT_TRUE(plat::gfx::encode_png(image.width, image.height, image.pixels, false, file));
    return file;
}

// The PNG with the first byte of its pixel stream spoilt (no compression method) and that chunk's
// checksum worked out again: every chunk is whole, yet the pixels cannot be decoded.
inline std::vector<uint8_t> SpoilPngPixels(std::vector<uint8_t> file)
{
    auto be32 = [&](size_t at) {
        return uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 | file[at + 3];
    };
    size_t at = 8;
    while (at + 12 <= file.size() && std::memcmp(&file[at + 4], "IDAT", 4) != 0)
        at += be32(at) + 12;
    if (at + 12 > file.size())
        return file;
    const uint32_t length = be32(at);
    file[at + 8] = 0;
    const uint32_t crc = uint32_t(crc32(0, &file[at + 4], uInt(length + 4)));
    for (size_t i = 0; i < 4; ++i)
        file[at + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
    return file;
}

// The PNG with its pixel stream cut in two image chunks and a text chunk put between them, every
// checksum right: readers take the pixels from one run of image chunks only.
inline std::vector<uint8_t> SplitPngPixels(const std::vector<uint8_t>& file)
{
    auto be32 = [&](size_t at) {
        return uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 | file[at + 3];
    };
    size_t at = 8;
    while (at + 12 <= file.size() && std::memcmp(&file[at + 4], "IDAT", 4) != 0)
        at += be32(at) + 12;
    if (at + 12 > file.size() || be32(at) < 2)
        return file;
    const uint32_t length = be32(at);
    const uint8_t* pixels = &file[at + 8];
    std::vector<uint8_t> out(file.begin(), file.begin() + std::ptrdiff_t(at));
    auto chunk = [&](const char* type, const uint8_t* data, uint32_t size) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(size >> (24 - 8 * i)));
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data, data + size);
        const uint32_t crc = uint32_t(crc32(0, &out[start], uInt(out.size() - start)));
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(crc >> (24 - 8 * i)));
    };
    static constexpr uint8_t kText[] = { 'N', 'o', 't', 'e', 0, 'x' };
    chunk("IDAT", pixels, length / 2);
    chunk("tEXt", kText, sizeof kText);
    chunk("IDAT", pixels + length / 2, length - length / 2);
    out.insert(out.end(), file.begin() + std::ptrdiff_t(at + 12 + length), file.end());
    return out;
}

// A 24-bit bottom-up BMP file (alpha dropped).
inline std::vector<uint8_t> EncodeBmp(const Image& image)
{
    const uint32_t rowBytes = (image.width * 3 + 3) & ~3u;
    const uint32_t dataSize = rowBytes * image.height;
    std::vector<uint8_t> file(54 + dataSize, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, image.width);
    put32(22, image.height);
    file[26] = 1;
    file[28] = 24;
    put32(34, dataSize);
    for (uint32_t y = 0; y < image.height; ++y) {
        uint8_t* row = &file[54 + size_t(image.height - 1 - y) * rowBytes];
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint32_t c = image.at(x, y);
            row[x * 3] = static_cast<uint8_t>(c);
            row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
        }
    }
    return file;
}

// A picture whose every pixel differs from its neighbours, opaque.
inline Image Pattern(uint32_t width, uint32_t height, uint32_t seed = 1)
{
    Image image { width, height, Pixels(size_t(width) * height) };
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            image.pixels[size_t(y) * width + x]
                = 0xFF000000u | ((x * 37 + seed * 11) & 0xFF) << 16 | ((y * 53 + seed) & 0xFF) << 8 | ((x ^ y) & 0xFF);
    return image;
}

class DeviceTest : public ScratchFolderTest {
public:
    static constexpr int32_t kScreenWidth = 320;
    static constexpr int32_t kScreenHeight = 240;
    static constexpr uint32_t kBackground = 0xFF102030;

protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EnterScratchFolder("r2dtest"));
        plat::os::set_headless(true);
        plat::clock::use_virtual(true);
        AppSetScreenInfo(kScreenWidth, kScreenHeight, true);
        Zoro3D_SetLibraryLoader(nullptr);
        ASSERT_TRUE(Zoro3D_Initialize());
        ASSERT_TRUE(Zoro3D_CreateDevice(nullptr, true));
        ASSERT_TRUE(TextureInitialize());
        ASSERT_TRUE(SheetInitialize());
        ASSERT_TRUE(ZoroSimple_Initialize());
        // The game's drawing set-up: alpha blending, point sampling.
        Zoro3D_SetBlendingType(1);
        Zoro3D_SetFilterEnable(false);
        log_.Take();
    }

    void TearDown() override
    {
        ZoroSimple_Finalize();
        SheetFinalize();
        TextureFinalize();
        Zoro3D_Finalize();
        for (size_t i = 0; i < static_cast<size_t>(Zoro3DModule::Count); ++i)
            Zoro3D_RegisterDeviceHooks(static_cast<Zoro3DModule>(i), nullptr, nullptr);
        LeaveScratchFolder();
    }

    static plat::gfx::Device& Device() { return Zoro3D_GetDevice()->software(); }

    // Clears the back buffer to the background and opens the scene; EndFrame closes it.
    static void BeginFrame(uint32_t background = kBackground)
    {
        ASSERT_TRUE(Zoro3D_BeginFrame());
        ASSERT_TRUE(Zoro3D_BeginScene());
        Zoro3D_Clear(plat::gfx::clear_target, background, nullptr);
    }
    static void EndFrame() { Zoro3D_EndScene(); }

    static uint32_t Pixel(int32_t x, int32_t y)
    {
        const plat::gfx::Surface* back = Device().back_buffer();
        return back->pixels()[size_t(y) * back->width() + x];
    }
    static Pixels BackBuffer()
    {
        const plat::gfx::Surface* back = Device().back_buffer();
        return Pixels(back->pixels(), back->pixels() + size_t(back->width()) * back->height());
    }

    LogCapture log_;
};

} // namespace r2dtest
