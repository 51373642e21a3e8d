#include "engine/render2d/zoro3d.h"

#include "engine/render2d/log_capture_test_support.h"
#include "engine/render2d/zoro3d_app_link.h"
#include "engine/render2d/zoro3d_formats.h"
#include "engine/render2d/zoro3d_test_support.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

namespace gfx = plat::gfx;

void* const kWindow = reinterpret_cast<void*>(0x5150);

class Zoro3DTest : public testing::Test {
protected:
    void SetUp() override
    {
        plat::os::set_headless(true);
        plat::clock::use_virtual(true);
        plat::os::clear_shown_boxes();
        AppSetScreenInfo(640, 480, true);
        TestLibrary::Reset();
        Zoro3D_SetLibraryLoader(TestLibrary::Load);
    }
    void TearDown() override
    {
        Zoro3D_Finalize();
        Zoro3D_SetLibraryLoader(nullptr);
        TestLibrary::Reset();
        for (size_t i = 0; i < static_cast<size_t>(Zoro3DModule::Count); ++i) {
            Zoro3D_RegisterDeviceHooks(static_cast<Zoro3DModule>(i), nullptr, nullptr);
            Zoro3D_RegisterPrimitive2DManager(static_cast<Zoro3DModule>(i), nullptr);
        }
    }
    // Initialise and create the device; the recording device is returned.
    RecordingDevice* Start(bool windowed = true)
    {
        EXPECT_TRUE(Zoro3D_Initialize());
        EXPECT_TRUE(Zoro3D_CreateDevice(kWindow, windowed));
        return TestLibrary::last ? TestLibrary::last->lastDevice : nullptr;
    }
    LogCapture log_;
};

TEST_F(Zoro3DTest, PrintStartLog)
{
    Start();
    std::fputs(log_.Take().c_str(), stdout);
}

} // namespace
