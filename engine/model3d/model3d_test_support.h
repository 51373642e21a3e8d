/*
 * Fixture for 3D tests. Zoro3D runs headless on a virtual clock with a 64×48 screen, through the
 * recording library. Each test starts with the device's call list emptied and the log drained, so
 * it sees only its own calls and output.
 */
#pragma once
// Test helpers of the 3D rooms: the headless device made through the recording library, on a
// small screen, with the log captured.
#include "engine/render2d/log_capture_test_support.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_app_link.h"
#include "engine/render2d/zoro3d_test_support.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"

#include <gtest/gtest.h>

class Model3DDeviceTest : public testing::Test {
public:
    static constexpr int32_t kScreenWidth = 64;
    static constexpr int32_t kScreenHeight = 48;

protected:
    void SetUp() override
    {
        plat::os::set_headless(true);
        plat::clock::use_virtual(true);
        AppSetScreenInfo(kScreenWidth, kScreenHeight, true);
        TestLibrary::Reset();
        // The loader must be set before Zoro3D_Initialize so that the recording library is the one
        // loaded.
        Zoro3D_SetLibraryLoader(TestLibrary::Load);
        ASSERT_TRUE(Zoro3D_Initialize());
        ASSERT_TRUE(Zoro3D_CreateDevice(nullptr, true));
        device_ = TestLibrary::last ? TestLibrary::last->lastDevice : nullptr;
        ASSERT_NE(nullptr, device_);
        device_->calls.clear();
        log_.Take();
    }
    void TearDown() override
    {
        Zoro3D_Finalize();
        Zoro3D_SetLibraryLoader(nullptr);
        TestLibrary::Reset();
        for (size_t i = 0; i < static_cast<size_t>(Zoro3DModule::Count); ++i)
            Zoro3D_RegisterDeviceHooks(static_cast<Zoro3DModule>(i), nullptr, nullptr);
    }

    static uint32_t Pixel(int32_t x, int32_t y)
    {
        const plat::gfx::Surface* back = Zoro3D_GetDevice()->software().back_buffer();
        // The software device's back buffer is read row by row; x and y must lie inside the
        // screen.
        return back->pixels()[size_t(y) * back->width() + x];
    }

    RecordingDevice* device_ = nullptr;
    LogCapture log_;
};
