/*
 * Builds an isolated environment for each test and tears it down in reverse order. SetUp moves
 * into a new temporary folder, clears the file search slots, and goes headless with a virtual
 * clock and a 640x480 screen. It then loads the test library, starts Zoro3D and its device, and
 * finally the texture module. TearDown also clears every module's device hooks and 2D manager
 * registration, so no such state reaches the next test.
 */
#pragma once
// Test helpers for the 2D drawables: Zoro3D started headless on the software device (wrapped in
// the recording device) with the texture module, a fresh current folder for files, a frame helper
// and back-buffer pixel reads.
#include "engine/core/file_system.h"
#include "engine/render2d/log_capture_test_support.h"
#include "engine/render2d/texture_api.h"
#include "engine/render2d/vertex2d.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_app_link.h"
#include "engine/render2d/zoro3d_test_support.h"
#include "platform/gfx/resources.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class Primitive2DFixture : public testing::Test {
protected:
    void SetUp() override
    {
        oldDir_ = plat::os::current_dir();
        std::string pattern = (std::filesystem::temp_directory_path() / "prim2d-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and returns null on failure, so on success pattern
        // holds the new folder's path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(plat::os::set_current_dir(dir_));
        ResetFileSlots();
        plat::os::set_headless(true);
        plat::clock::use_virtual(true);
        AppSetScreenInfo(640, 480, true);
        TestLibrary::Reset();
        Zoro3D_SetLibraryLoader(TestLibrary::Load);
        ASSERT_TRUE(Zoro3D_Initialize());
        ASSERT_TRUE(Zoro3D_CreateDevice(nullptr, true));
        // The recording device that the test library created last; null when nothing was loaded.
        device_ = TestLibrary::last ? TestLibrary::last->lastDevice : nullptr;
        ASSERT_NE(device_, nullptr);
        ASSERT_TRUE(TextureInitialize());
        Zoro3D_SetFilterEnable(false);
    }
    void TearDown() override
    {
        TextureFinalize();
        Zoro3D_Finalize();
        Zoro3D_SetLibraryLoader(nullptr);
        TestLibrary::Reset();
        // Covers every module slot, so no hook or manager pointer survives into the next test.
        for (size_t i = 0; i < static_cast<size_t>(Zoro3DModule::Count); ++i) {
            Zoro3D_RegisterDeviceHooks(static_cast<Zoro3DModule>(i), nullptr, nullptr);
            Zoro3D_RegisterPrimitive2DManager(static_cast<Zoro3DModule>(i), nullptr);
        }
        ResetFileSlots();
        // Leaves the folder before removing it. The error_code overload keeps a failed removal
        // from throwing.
        plat::os::set_current_dir(oldDir_);
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }

    static void ResetFileSlots()
    {
        for (uint32_t slot = 0; slot < kFileSearchSlotCount; ++slot)
            FileSetPackFile(slot, nullptr, nullptr);
        FileSetRootPath(nullptr);
    }

    static void WriteFile(const std::string& path, const std::vector<uint8_t>& data)
    {
        const std::filesystem::path p(path);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        // trunc replaces any earlier contents of the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }

    // Clears the back buffer to the colour and opens a scene.
    static void BeginFrame(uint32_t colour = 0xFF000000)
    {
        Zoro3D_BeginFrame();
        Zoro3D_Clear(plat::gfx::clear_target, colour, nullptr);
        Zoro3D_BeginScene();
    }
    static void EndFrame() { Zoro3D_EndScene(); }

    // The back buffer's ARGB pixel.
    static uint32_t Pixel(int x, int y)
    {
        void* bits = nullptr;
        int32_t pitch = 0;
        uint32_t value = 0;
        // Row y starts y * pitch bytes in, at 4 bytes per pixel. A failed lock returns 0.
        if (Zoro3D_LockBackBuffer(&bits, &pitch, nullptr, nullptr, nullptr)) {
            std::memcpy(&value, static_cast<const char*>(bits) + static_cast<ptrdiff_t>(y) * pitch + x * 4, 4);
            Zoro3D_UnlockBackBuffer();
        }
        return value;
    }

    static Vertex2D V(float x, float y, float z = 0.0f, uint32_t colour = 0xFFFFFFFF)
    {
        Vertex2D v;
        v.x = x;
        v.y = y;
        v.z = z;
        // rhw is 1.0, and texture coordinates keep Vertex2D's defaults.
        v.rhw = 1.0f;
        v.colour = colour;
        return v;
    }

    // The vertices in a vertex buffer, read back at the stride.
    static std::vector<Vertex2D> BufferVertices(const plat::gfx::VertexBuffer* buffer, uint32_t stride, uint32_t count)
    {
        std::vector<Vertex2D> out(count);
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(&out[i], buffer->data() + static_cast<size_t>(i) * stride, stride);
        return out;
    }

    RecordingDevice* device_ = nullptr;
    std::string dir_;
    std::string oldDir_;
    LogCapture log_;
};
