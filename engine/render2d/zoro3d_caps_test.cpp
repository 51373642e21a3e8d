/*
 * Checks that Zoro3D turns the capabilities reported by a test library into its DeviceCaps digest
 * and writes them to the log line by line. The fixture installs a loader whose adapter reports
 * DistinctCaps(100) and whose device reports DistinctCaps(2000), so the two sources can always be
 * told apart. The first test runs only Zoro3D_Initialize and compares the digest and the log
 * against the adapter values. The second also creates a headless device and expects the device's
 * own values to replace the adapter's, both in the digest and in the repeated log lines.
 */
#include "engine/render2d/zoro3d.h"

#include "engine/render2d/log_capture_test_support.h"
#include "engine/render2d/zoro3d_app_link.h"
#include "engine/render2d/zoro3d_test_support.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace gfx = plat::gfx;

// Capabilities in which every number differs from every other and the flags alternate, so that
// a field read from the wrong place, or a line showing the wrong field, shows up.
gfx::Caps DistinctCaps(uint32_t base)
{
    // The flag bits are the same for every base: pure device and hardware rasterization without
    // hardware TnL, magnify-only anisotropy, dither and W buffer, no caps2 bits, and cube map,
    // perspective and square-only textures. Because of this, ExpectDigest can hard-code the flags.
    // The fractions .25, .5, .75, .125 are exact in binary, so the printed floats are predictable.
    gfx::Caps c;
    c.device_type = gfx::DeviceType::Hal;
    c.dev_caps = gfx::devcaps_pure_device | gfx::devcaps_hw_rasterization; // no hardware TnL
    c.texture_filter_caps = gfx::pfiltercaps_mag_anisotropic;
    c.raster_caps = gfx::prastercaps_dither | gfx::prastercaps_wbuffer;
    c.caps2 = 0;
    c.texture_caps = gfx::ptexturecaps_cube_map | gfx::ptexturecaps_perspective | gfx::ptexturecaps_square_only;
    c.max_anisotropy = base + 1;
    c.max_texture_width = base + 2;
    c.max_texture_height = base + 3;
    c.max_texture_repeat = base + 4;
    c.max_texture_aspect_ratio = base + 5;
    c.max_vertex_w = static_cast<float>(base) + 0.5f;
    c.guard_band_left = -static_cast<float>(base) - 1.25f;
    c.guard_band_top = -static_cast<float>(base) - 2.5f;
    c.guard_band_right = static_cast<float>(base) + 3.75f;
    c.guard_band_bottom = static_cast<float>(base) + 4.125f;
    c.max_point_size = static_cast<float>(base) + 6.5f;
    c.max_primitive_count = base + 7;
    c.max_vertex_index = base + 8;
    c.max_texture_blend_stages = base + 9;
    c.max_simultaneous_textures = base + 10;
    c.max_active_lights = base + 11;
    // Bits 8-15 carry base % 7 and the low byte 1; for base 2000 that is 2000 % 7 = 5, printed as
    // 5.1.
    c.vertex_shader_version = 0xFFFE0000 | ((base % 7) << 8) | 1;
    c.pixel_shader_version = 0xFFFF0000 | ((base % 5) << 8) | 4;
    c.max_vertex_shader_const = base + 12;
    c.vs20_dynamic_flow_control_depth = base + 13;
    c.vs20_static_flow_control_depth = base + 14;
    return c;
}

// The flag expectations are constants because DistinctCaps sets the same bits for any base; every
// number is compared with the source caps, so one helper serves both bases. Floats use exact
// equality because the digest only copies them.
void ExpectDigest(const DeviceCaps& d, const gfx::Caps& c)
{
    EXPECT_EQ(d.pureDevice, 1);
    EXPECT_EQ(d.hardwareTransformAndLight, 0);
    EXPECT_EQ(d.hardwareRasterization, 1);
    EXPECT_EQ(d.deviceType, static_cast<uint32_t>(c.device_type));
    EXPECT_EQ(d.anisotropicMinify, 0);
    EXPECT_EQ(d.anisotropicMagnify, 1);
    EXPECT_EQ(d.dithering, 1);
    EXPECT_EQ(d.depthBias, 0);
    EXPECT_EQ(d.wBuffer, 1);
    EXPECT_EQ(d.autoGenerateMipmap, 0);
    EXPECT_EQ(d.cubeMap, 1);
    EXPECT_EQ(d.mipmap, 0);
    EXPECT_EQ(d.perspectiveCorrect, 1);
    EXPECT_EQ(d.powerOfTwoOnly, 0);
    EXPECT_EQ(d.squareOnly, 1);
    EXPECT_EQ(d.maxAnisotropy, c.max_anisotropy);
    EXPECT_EQ(d.maxTextureWidth, c.max_texture_width);
    EXPECT_EQ(d.maxTextureHeight, c.max_texture_height);
    EXPECT_EQ(d.maxTextureRepeat, c.max_texture_repeat);
    EXPECT_EQ(d.maxTextureAspectRatio, c.max_texture_aspect_ratio);
    EXPECT_EQ(d.maxVertexW, c.max_vertex_w);
    EXPECT_EQ(d.guardBandLeft, c.guard_band_left);
    EXPECT_EQ(d.guardBandTop, c.guard_band_top);
    EXPECT_EQ(d.guardBandRight, c.guard_band_right);
    EXPECT_EQ(d.guardBandBottom, c.guard_band_bottom);
    EXPECT_EQ(d.maxPointSize, c.max_point_size);
    EXPECT_EQ(d.maxPrimitiveCount, c.max_primitive_count);
    EXPECT_EQ(d.maxVertexIndex, c.max_vertex_index);
    EXPECT_EQ(d.maxTextureBlendStages, c.max_texture_blend_stages);
    EXPECT_EQ(d.maxSimultaneousTextures, c.max_simultaneous_textures);
    EXPECT_EQ(d.maxActiveLights, c.max_active_lights);
    EXPECT_EQ(d.vertexShaderVersion, c.vertex_shader_version);
    EXPECT_EQ(d.pixelShaderVersion, c.pixel_shader_version);
    EXPECT_EQ(d.maxVertexShaderConst, c.max_vertex_shader_const);
    EXPECT_EQ(d.dynamicFlowControlDepth, c.vs20_dynamic_flow_control_depth);
    EXPECT_EQ(d.staticFlowControlDepth, c.vs20_static_flow_control_depth);
}

class Zoro3DCapsTest : public testing::Test {
protected:
    // Runs headless on a virtual clock with a 640x480 windowed screen, so nothing real is opened
    // or slept on. The adapter and device get different bases. The final Take empties the capture
    // so each test sees only its own output.
    void SetUp() override
    {
        plat::os::set_headless(true);
        plat::clock::use_virtual(true);
        AppSetScreenInfo(640, 480, true);
        TestLibrary::Reset();
        TestLibrary::configure = [](TestDirect3D& d3d) {
            d3d.adapterCaps = DistinctCaps(100);
            d3d.deviceCaps = DistinctCaps(2000);
        };
        Zoro3D_SetLibraryLoader(TestLibrary::Load);
        log_.Take();
    }
    void TearDown() override
    {
        // Releases whatever the test created, then restores the built-in loader so later suites do
        // not inherit the test library.
        Zoro3D_Finalize();
        Zoro3D_SetLibraryLoader(nullptr);
        TestLibrary::Reset();
    }
    LogCapture log_;
};

TEST_F(Zoro3DCapsTest, TheAdapterCapsAreDigestedAndLoggedFieldByField)
{
    ASSERT_TRUE(Zoro3D_Initialize());
    DeviceCaps caps;
    Zoro3D_GetCaps(&caps);
    ExpectDigest(caps, DistinctCaps(100));
    // A null destination must be ignored rather than written through.
    Zoro3D_GetCaps(nullptr);

    const std::string log = log_.Take();
    const char* lines[] = {
        "[blue]デバイス能力の取得[/]\n[bold]　デバイス能力[/]\n",
        "　　　[ ○ ] ピュアデバイス\n"
        "　　　[ × ] ハードウェアＴｎＬ\n"
        "　　　[ ○ ] ハードウェアラスタライズ\n"
        "　　　[ × ] 縮小異方性フィルタリング\n"
        "　　　[ ○ ] 拡大異方性フィルタリング\n"
        "　　　[ ○ ] ディザリング\n"
        "　　　[ × ] 深度バイアス\n"
        "　　　[ ○ ] Ｗバッファ\n"
        "　　　[ × ] ミップマップ自動生成\n",
        "[bold]　テクスチャ能力[/]\n"
        "　　　[ ○ ] キューブマップ\n"
        "　　　[ × ] ミップマップ\n"
        "　　　[ ○ ] パースペクティブコレクト\n"
        // Powers of two are not required (allowed: ○); only square textures are (×).
        "　　　[ ○ ] ２のべき乗以外のテクスチャ\n"
        "　　　[ × ] 正方形以外のテクスチャ\n"
        "　　　テクスチャ最大横幅 [ 102 ]\n"
        "　　　テクスチャ最大縦幅 [ 103 ]\n"
        "　　　テクスチャ最大リピート数 [ 104 ]\n"
        "　　　テクスチャ最大アスペクト [ 105 ]\n"
        "　　　テクスチャ異方性の次数 [ 101 ]\n",
        "[bold]　その他[/]\n"
        "　　　最大ｗ値 [ 100.500000 ]\n"
        "　　　ガードバンド　左 [ -101.250 ]\n"
        "　　　ガードバンド　上 [ -102.500 ]\n"
        "　　　ガードバンド　右 [ 103.750 ]\n"
        "　　　ガードバンド　下 [ 104.125 ]\n"
        "　　　ポイントサイズ [ 106.500 ]\n"
        "　　　最大プリミティブ数 [ 107 ]\n"
        "　　　最大インデックス数 [ 108 ]\n"
        "　　　最大テクスチャステージ数 [ 109 ]\n"
        "　　　最大マルチテクスチャ数 [ 110 ]\n"
        "　　　最大ハードウェアライト数 [ 111 ]\n",
        // 100 % 7 = 2 and 100 % 5 = 0 in bits 8-15.
        "　　　最大頂点シェーダー定数数 [ 112 ]\n"
        "　　　頂点シェーダーバージョン [ 2.1 ]\n"
        "　　　ピクセルシェーダーバージョン[ 0.4 ]\n"
        "　　　動的フロー制御命令のネスティング [ 113 ]\n"
        "　　　静的フロー制御命令のネスティング [ 114 ]\n",
    };
    // Each chunk must appear as one contiguous substring, so lines inside a chunk must be adjacent
    // and in order; other output may fall between chunks.
    for (const char* line : lines)
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n--- in ---\n" << log;
}

TEST_F(Zoro3DCapsTest, TheDevicesOwnCapsReplaceTheAdapters)
{
    ASSERT_TRUE(Zoro3D_Initialize());
    // Discards the initialization log, so the 2000-based numbers below can come only from device
    // creation.
    log_.Take();
    ASSERT_TRUE(Zoro3D_CreateDevice(nullptr, true));
    DeviceCaps caps;
    Zoro3D_GetCaps(&caps);
    // After creation the whole digest, not just the logged lines, must hold the device's values.
    ExpectDigest(caps, DistinctCaps(2000));
    const std::string log = log_.Take();
    // Only the lines that LogDeviceLimits and LogShaderLines print are repeated after creation;
    // 2000 % 5 = 0 gives the pixel shader version 0.4 again.
    for (const char* line : { "　　　最大プリミティブ数 [ 2007 ]\n", "　　　最大インデックス数 [ 2008 ]\n",
             "　　　最大テクスチャステージ数 [ 2009 ]\n", "　　　最大マルチテクスチャ数 [ 2010 ]\n",
             "　　　最大頂点シェーダー定数数 [ 2012 ]\n", "　　　頂点シェーダーバージョン [ 5.1 ]\n",
             "　　　ピクセルシェーダーバージョン[ 0.4 ]\n", "　　　動的フロー制御命令のネスティング [ 2013 ]\n",
             "　　　静的フロー制御命令のネスティング [ 2014 ]\n" })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n--- in ---\n" << log;
}

} // namespace
