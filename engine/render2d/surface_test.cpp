/*
 * Exercises the surface module through a fixture that supplies a recording device and a file area.
 * Each test creates surfaces through the module's manager, checks names, log lines, sizes and
 * pixels, and releases them, which logs their destruct lines. SetUp initializes the module and
 * empties the log, so each test sees only its own lines, and TearDown finalizes the module before
 * the fixture's own teardown. Device loss is driven by simulating a loss on the software device
 * and then resetting, after which the cooperative level must read ok again.
 */
#include "engine/render2d/surface.h"

#include "engine/render2d/primitive2d_test_support.h"
#include "platform/gfx/png_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Opaque magenta, written into the picture's first pixel to show that a surface loaded from a file
// keeps it.
constexpr uint32_t kMagenta = 0xFFFF00FF;

// A picture with a magenta corner, which a surface keeps as it is (no colour key).
std::vector<uint32_t> Picture(uint32_t width, uint32_t height)
{
    // The pixel count is formed in size_t, so width times height is not limited to 32 bits.
    std::vector<uint32_t> pixels(size_t(width) * height);
    // Every pixel is opaque: red is twice x, green three times y, and blue is x plus y masked to a
    // byte. For 100 x 60, red reaches 198 and green 177, so neither spills into the next channel.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = 0xFF000000u | (x * 2) << 16 | (y * 3) << 8 | ((x + y) & 0xFF);
    // The corner is set after the loop, so only pixel (0, 0) is magenta.
    pixels[0] = kMagenta;
    return pixels;
}

class SurfaceTest : public Primitive2DFixture {
protected:
    void SetUp() override
    {
        Primitive2DFixture::SetUp();
        ASSERT_TRUE(SurfaceInitialize());
        // Initializing may log, and taking the log here leaves it empty for the test's own checks.
        log_.Take();
    }
    void TearDown() override
    {
        SurfaceFinalize();
        Primitive2DFixture::TearDown();
    }
    static CSurfaceMgr* Mgr() { return SurfaceGetManager(); }
    CSurface* LoadPicture(uint32_t width, uint32_t height)
    {
        std::vector<uint8_t> png;
        // The file is written as "Pics/picture.png" and loaded as "pics\\PICTURE.png", so finding
        // it depends on the file system's lookup tolerating case and separator.
        EXPECT_TRUE(plat::gfx::encode_png(width, height, Picture(width, height), false, png));
        WriteFile("Pics/picture.png", png);
        return Mgr()->CreateFromFile("pics\\PICTURE.png", 10);
    }
    static std::vector<uint32_t> Pixels(CSurface* surface)
    {
        // The copy is width times height values in row order, with no row padding. A surface
        // without a device surface gives an empty vector, which no picture equals.
        const plat::gfx::Surface* s = surface->DeviceSurface();
        return s ? std::vector<uint32_t>(s->pixels(), s->pixels() + size_t(s->width()) * s->height())
                 : std::vector<uint32_t>();
    }
    static void LoseAndReset(RecordingDevice* device)
    {
        // The loss is simulated on the software device and Zoro3D_ResetDevice(false) follows. The
        // assert requires that the device has left the lost state.
        device->software().simulate_device_loss();
        Zoro3D_ResetDevice(false);
        ASSERT_EQ(device->test_cooperative_level(), plat::gfx::res::ok);
    }
};

TEST_F(SurfaceTest, NamesAndLogLinesOfEachKind)
{
    // Each case pairs a creation method, called through a member pointer, with a kind, the
    // expected name and creation line, and the target and depth flags. In these expectations kind
    // 9 names A8R8G8B8 and kind 2 names D24X8.
    struct Case {
        CSurface* (CSurfaceMgr::*create)(uint32_t, uint32_t, TextureFormatKind);
        TextureFormatKind kind;
        const char* name;
        const char* log;
        bool target, depth;
    } cases[] = {
        { &CSurfaceMgr::Create, 9, "OFFSCREEN [640x480] A8R8G8B8",
            "[blue]CSurface::Create[/][ 640 x 480 ] : [ A8R8G8B8 ] : [green]Success![/]\n", false, false },
        { &CSurfaceMgr::CreateRenderTarget, 9, "RENDER_TARGET [640x480] A8R8G8B8",
            "[blue]CSurface::CreateRenderTarget[/][ 640 x 480 ] : [ A8R8G8B8 ] : [green]Success![/]\n", true, false },
        { &CSurfaceMgr::CreateDepthStencil, 2, "DEPTH_STENCIL [640x480] D24X8",
            "[blue]CSurface::CreateDepthStencil[/] : SIZE [ 640 x 480 ] : FORMAT [ D24X8 ] : [green]Success![/]\n",
            false, true },
    };
    for (const Case& c : cases) {
        CSurface* surface = (Mgr()->*c.create)(640, 480, c.kind);
        ASSERT_NE(surface, nullptr) << c.name;
        EXPECT_STREQ(surface->GetName(), c.name);
        EXPECT_EQ(log_.Take(), c.log);
        EXPECT_EQ(surface->GetWidth(), 640u);
        EXPECT_EQ(surface->GetHeight(), 480u);
        EXPECT_EQ(surface->GetKind(), c.kind);
        EXPECT_EQ(surface->IsRenderTarget(), c.target);
        EXPECT_EQ(surface->IsDepthStencil(), c.depth);
        // GetDC always returns null, and ReleaseDC(nullptr) must have no effect.
        EXPECT_EQ(surface->GetDC(), nullptr);
        surface->ReleaseDC(nullptr);
        // Dropping the only reference destroys the surface, which logs a red destruct line
        // carrying its name.
        surface->Release();
        EXPECT_EQ(log_.Take(), std::string("[red]CSurface Destruct [") + c.name + "][/]\n");
    }
}

TEST_F(SurfaceTest, AnImageKeepsItsSizeAndItsKeyColour)
{
    // The surface keeps the picture's 100 x 60 size, with no rounding up.
    CSurface* surface = LoadPicture(100, 60);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetWidth(), 100u);
    EXPECT_EQ(surface->GetHeight(), 60u);
    EXPECT_EQ(surface->GetImageWidth(), 100u);
    EXPECT_EQ(Pixels(surface), Picture(100, 60));
    EXPECT_STREQ(surface->GetName(), "pics\\PICTURE.png");
    const std::string log = log_.Take();
    // Only the opening of the creation line is matched.
    EXPECT_NE(log.find("[blue]CSurface::CreateFromFile[/][ 100 x 60 ] : [ "), std::string::npos) << log;
    surface->Release();

    // A file that is nowhere: null and no line; a damaged one: the reader's red line.
    log_.Take();
    EXPECT_EQ(Mgr()->CreateFromFile("missing.png", 10), nullptr);
    EXPECT_EQ(log_.Take(), "");
    // A PNG signature byte followed by junk reaches the reader and fails there, which logs the
    // reader's red line, unlike a missing file.
    WriteFile("broken.png", { 0x89, 'P', 'N', 'G', 1, 2, 3 });
    EXPECT_EQ(Mgr()->CreateFromFile("broken.png", 10), nullptr);
    EXPECT_NE(log_.Take().find("[red]ファイルの読み込みに失敗しました [ "), std::string::npos);
}

TEST_F(SurfaceTest, AResetRestoresTheImageAndEmptiesARenderTarget)
{
    CSurface* picture = LoadPicture(100, 60);
    ASSERT_NE(picture, nullptr);
    CSurface* target = Mgr()->CreateRenderTarget(100, 60, 9);
    ASSERT_NE(target, nullptr);
    // Equal sizes, so the whole picture is copied pixel for pixel, magenta corner included.
    ASSERT_TRUE(target->Blit(nullptr, picture, nullptr));
    EXPECT_EQ(Pixels(target), Picture(100, 60));

    // After the reset the picture is refilled from its system-memory copy, while the target comes
    // back all zero.
    LoseAndReset(device_);
    ASSERT_NE(picture->DeviceSurface(), nullptr);
    ASSERT_NE(target->DeviceSurface(), nullptr);
    EXPECT_EQ(Pixels(picture), Picture(100, 60));
    EXPECT_EQ(Pixels(target), std::vector<uint32_t>(100 * 60, 0));
    picture->Release();
    target->Release();
}

TEST_F(SurfaceTest, BlitStretchesAndClipsToTheViewport)
{
    CSurface* picture = LoadPicture(100, 60);
    ASSERT_NE(picture, nullptr);
    const std::vector<uint32_t> source = Picture(100, 60);

    // Whole onto whole: twice the size, each source texel on a 2 x 2 block.
    CSurface* twice = Mgr()->CreateRenderTarget(200, 120, 9);
    ASSERT_NE(twice, nullptr);
    // Going from 100 x 60 to 200 x 120 doubles each axis, so destination (x, y) reads source (x/2,
    // y/2). For example, (199, 119) reads (99, 59).
    ASSERT_TRUE(twice->Blit(nullptr, picture, nullptr));
    const std::vector<uint32_t> big = Pixels(twice);
    for (uint32_t y = 0; y < 120; ++y)
        for (uint32_t x = 0; x < 200; ++x)
            ASSERT_EQ(big[y * 200 + x], source[(y / 2) * 100 + x / 2]) << x << "," << y;

    // A destination reaching past the 640 x 480 viewport keeps only what is inside.
    CSurface* wide = Mgr()->Create(800, 100, 9);
    ASSERT_NE(wide, nullptr);
    // The rectangle is 100 x 60, the same as the source, so the copy is one to one. Clipping at
    // the viewport's right edge (640) keeps columns 600 to 639. Destination (639, 69) therefore
    // reads source (39, 59), and column 640 stays 0.
    const RECT to { 600, 10, 700, 70 };
    ASSERT_TRUE(wide->Blit(&to, picture, nullptr));
    const std::vector<uint32_t> out = Pixels(wide);
    EXPECT_EQ(out[10 * 800 + 600], source[0]);
    EXPECT_EQ(out[69 * 800 + 639], source[59 * 100 + 39]);
    EXPECT_EQ(out[10 * 800 + 640], 0u);
    const RECT outside { 700, 0, 780, 50 };
    // A rectangle entirely right of x = 640 is empty after clipping, and a null source has nothing
    // to copy; both return false.
    EXPECT_FALSE(wide->Blit(&outside, picture, nullptr));
    EXPECT_FALSE(wide->Blit(nullptr, nullptr, nullptr));
    picture->Release();
    twice->Release();
    wide->Release();
}

TEST_F(SurfaceTest, TargetsBindAndAFailedRestoreIsRefused)
{
    CSurface* target = Mgr()->CreateRenderTarget(64, 64, 9);
    CSurface* depth = Mgr()->CreateDepthStencil(64, 64, 2);
    CSurface* plain = Mgr()->Create(64, 64, 9);
    ASSERT_TRUE(target && depth && plain);
    EXPECT_TRUE(target->SetRenderTarget());
    EXPECT_TRUE(depth->SetDepthStencil());
    plat::gfx::Surface* got = nullptr;
    // The surface handed out is the same one DeviceSurface returns, with a reference added that
    // the test drops.
    ASSERT_TRUE(plain->GetSurface(&got));
    EXPECT_EQ(got, plain->DeviceSurface());
    got->release();
    Zoro3D_ResetDevice(true); // puts the back buffer and the device's own depth back

    // Every surface creation now fails with out_of_video_memory, so the reset below leaves each
    // surface without a device surface and logs the restore failure.
    device_->failSurfaces = plat::gfx::res::out_of_video_memory;
    LoseAndReset(device_);
    EXPECT_NE(log_.Take().find("[red]サーフェイスのリストアに失敗 [ "), std::string::npos);
    EXPECT_EQ(plain->DeviceSurface(), nullptr);
    // With no device surface, binding, handing out and blitting are all refused, and GetSurface
    // writes null to its out pointer.
    EXPECT_FALSE(target->SetRenderTarget());
    EXPECT_FALSE(depth->SetDepthStencil());
    EXPECT_FALSE(plain->GetSurface(&got));
    EXPECT_EQ(got, nullptr);
    EXPECT_FALSE(plain->Blit(nullptr, target, nullptr));
    // A creation failing the same way gives null with its red line.
    EXPECT_EQ(Mgr()->Create(8, 8, 9), nullptr);
    EXPECT_NE(log_.Take().find("[red]サーフェイスの生成に失敗 [ "), std::string::npos);

    // After the failure is cleared, one more loss and reset brings every surface back, so the blit
    // from the target succeeds again.
    device_->failSurfaces.reset();
    LoseAndReset(device_);
    EXPECT_NE(plain->DeviceSurface(), nullptr);
    EXPECT_TRUE(plain->Blit(nullptr, target, nullptr));
    target->Release();
    depth->Release();
    plain->Release();
}

} // namespace
