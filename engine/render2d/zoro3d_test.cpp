/*
 * Unit tests for the Zoro3D layer, run against a recording device and a test library that replace
 * the real graphics library through Zoro3D_SetLibraryLoader. Each test calls Zoro3D_Initialize and
 * then Zoro3D_CreateDevice, mostly through Start, and then drives the public Zoro3D_ functions. It
 * checks three things: the log lines captured by log_, the message boxes gathered by plat::os, and
 * the calls the recording device saw. The fixture resets the test library before and after every
 * test, and it unregisters every module's hooks and 2D managers, so no test sees state left by
 * another. Tests that need a different adapter set TestLibrary::configure before
 * Zoro3D_Initialize, because the adapter is queried there.
 */
#include "engine/render2d/zoro3d.h"

#include "engine/render2d/log_capture_test_support.h"
#include "engine/render2d/primitive2d_base_mgr.h"
#include "engine/render2d/zoro3d_app_link.h"
#include "engine/render2d/zoro3d_formats.h"
#include "engine/render2d/zoro3d_test_support.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"
#include "platform/sjis/sjis.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace gfx = plat::gfx;

// Arbitrary non-null window handle, passed to device creation and compared with the device's focus
// window.
void* const kWindow = reinterpret_cast<void*>(0x5150);

// Render-state indices as the cache functions take them; tests pass them to Zoro3D_SetRenderState
// and Zoro3D_GetRenderState and compare them with the recorded device calls.
constexpr uint32_t RS_ZENABLE = 7, RS_ZWRITEENABLE = 14, RS_ALPHATESTENABLE = 15, RS_SRCBLEND = 19, RS_DESTBLEND = 20,
                   RS_CULLMODE = 22, RS_ALPHAREF = 24, RS_ALPHAFUNC = 25, RS_ALPHABLENDENABLE = 27, RS_LIGHTING = 137,
                   RS_BLENDOP = 171;
constexpr uint32_t SAMP_MAGFILTER = 5, SAMP_MINFILTER = 6;

// Reads a whole file as bytes; a missing file yields an empty string, which the caller asserts
// against.
std::string ReadText(const std::filesystem::path& path)
{
    // Binary mode keeps line endings as stored, so the text compares byte for byte with the
    // captured log.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixture that puts the platform into a test mode and routes library loading to TestLibrary.
class Zoro3DTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Headless mode lets the tests read message boxes back through shown_boxes instead of
        // waiting on them.
        plat::os::set_headless(true);
        // The virtual clock is what the loss test reads when it measures the sleep between frames.
        plat::clock::use_virtual(true);
        plat::os::clear_shown_boxes();
        // Every reset takes its size and window mode from this call, so the tests start from 640 x
        // 480, windowed.
        AppSetScreenInfo(640, 480, true);
        TestLibrary::Reset();
        // From here on Zoro3D_Initialize loads the test library, and TestLibrary::last exposes the
        // fake Direct3D object it made.
        Zoro3D_SetLibraryLoader(TestLibrary::Load);
    }
    void TearDown() override
    {
        // Finalising before Reset lets the device be released while the test library still exists.
        Zoro3D_Finalize();
        Zoro3D_SetLibraryLoader(nullptr);
        TestLibrary::Reset();
        // Clears both registries for every module; one test registers addresses of its own local
        // variables, and these would dangle if left registered.
        for (size_t i = 0; i < static_cast<size_t>(Zoro3DModule::Count); ++i) {
            Zoro3D_RegisterDeviceHooks(static_cast<Zoro3DModule>(i), nullptr, nullptr);
            Zoro3D_RegisterPrimitive2DManager(static_cast<Zoro3DModule>(i), nullptr);
        }
    }
    // Initialises and creates the device; returns the recording device with its calls cleared.
    RecordingDevice* Start(bool windowed = true)
    {
        // EXPECT rather than ASSERT, because ASSERT cannot return from a function with a value;
        // callers assert on the returned pointer instead.
        EXPECT_TRUE(Zoro3D_Initialize());
        EXPECT_TRUE(Zoro3D_CreateDevice(kWindow, windowed));
        // Null when no library or no device was made; callers check for this before using the
        // device.
        RecordingDevice* device = TestLibrary::last ? TestLibrary::last->lastDevice : nullptr;
        if (device)
            device->calls.clear();
        // Drops the start-up log so that a test's log checks see only its own lines.
        log_.Take();
        return device;
    }
    // Collects the log text; each Take returns what arrived since the previous Take.
    LogCapture log_;
};

// ---- Start-up, formats and creation rows -------------------------------------------------------

TEST_F(Zoro3DTest, SuccessfulStartLogsTheAdapterAndTheDevice)
{
    // Start-up is run by hand here, not through Start, because Start would discard the start-up
    // log.
    ASSERT_TRUE(Zoro3D_Initialize());
    ASSERT_TRUE(Zoro3D_CreateDevice(kWindow, true));
    // The expected log lives in the source tree, and the environment variable must name the tree's
    // root.
    const char* source = std::getenv("TESSALY_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string expected
        = ReadText(std::filesystem::path(source) / "engine/render2d/testdata/zoro3d_start_log.txt");
    ASSERT_FALSE(expected.empty());
    // The captured log is converted from Shift-JIS to UTF-8 before it is compared with the stored
    // file.
    EXPECT_EQ(plat::sjis::to_utf8(log_.Take()), expected);
    EXPECT_TRUE(plat::os::shown_boxes().empty());
    EXPECT_NE(Zoro3D_GetDevice(), nullptr);
    EXPECT_EQ(Zoro3D_GetDevice()->focus_window(), kWindow);

    // Finalising releases the device, then the Direct3D object, then the library, and logs each
    // step.
    Zoro3D_Finalize();
    EXPECT_EQ(Zoro3D_GetDevice(), nullptr);
    EXPECT_EQ(log_.Take(),
        "# Zoro3Dクラスの解放\n\n"
        "Direct3Dデバイスを解放\nDirect3Dオブジェクトを解放\nDLLを解放\n\n");
    // A second finalise finds nothing to release.
    Zoro3D_Finalize();
    // The header and blank lines are still written when there is nothing to release.
    EXPECT_EQ(log_.Take(), "# Zoro3Dクラスの解放\n\n\n");
}

// Each failure flag stops initialisation at a different point; every case yields two log lines and
// two boxes, the cause first and then the adapter failure.
TEST_F(Zoro3DTest, LibraryFailuresLogTwoRedLinesAndShowBoxes)
{
    struct Case {
        bool* flag;
        const char* redLine;
        const char* boxFirstLine;
    };
    const Case cases[] = {
        { &TestLibrary::missing, "　　　エラー : DLLの読み込みに失敗", "DLLの読み込みに失敗" },
        { &TestLibrary::noEntry, "　　　エラー : DLLからの関数呼び出しに失敗", "DLLからの関数呼び出しに失敗" },
        { &TestLibrary::noObject, "　　　エラー : Direct3Dオブジェクトの生成に失敗",
            "Direct3Dオブジェクトの生成に失敗" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxFirstLine);
        // Clears the flag the previous case set, so each case has exactly one failure.
        TestLibrary::Reset();
        *c.flag = true;
        plat::os::clear_shown_boxes();
        log_.Take();
        // Initialisation returns false at each of the three failure points, and Finalize runs at
        // the end of the loop as cleanup.
        EXPECT_FALSE(Zoro3D_Initialize());
        EXPECT_EQ(log_.Take(),
            std::string("# Zoro3Dクラスの初期化\n\n[red]") + c.redLine
                + "[/]\n[red]　　　DirectX9cが正しくインストールされているか確認して下さい[/]\n");
        // The first box names the cause and the second reports that the adapter failed to
        // initialise.
        const auto& boxes = plat::os::shown_boxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].caption, "Zoro3D");
        EXPECT_EQ(
            boxes[0].text, std::string(c.boxFirstLine) + "\nDirectX9cが正しくインストールされているか\n確認して下さい");
        EXPECT_EQ(boxes[1].text, "アダプターの初期化に失敗");
        EXPECT_EQ(boxes[1].caption, "Zoro3D");
        Zoro3D_Finalize();
    }
}

// Device creation tries HAL with mixed vertex processing, then HAL with software vertex
// processing, then REF. Without the hardware rasterisation cap it goes straight to REF.
TEST_F(Zoro3DTest, CreationRowsFollowTheCaps)
{
    struct Case {
        uint32_t devCaps;
        // Number of creation attempts the fake object fails, counted from the first attempt.
        size_t failing;
        std::vector<gfx::DeviceType> tried;
        bool created;
        const char* line;
    };
    const uint32_t raster = gfx::devcaps_hw_rasterization;
    const uint32_t tnl = gfx::devcaps_hw_transform_and_light;
    const Case cases[] = {
        { raster | tnl, 0, { gfx::DeviceType::Hal }, true,
            "　　　Direct3Dデバイスを [ D3DDEVTYPE_HAL ] [ D3DCREATE_MIXED_VERTEXPROCESSING ] で生成" },
        { raster, 0, { gfx::DeviceType::Hal }, true,
            "　　　Direct3Dデバイスを [ D3DDEVTYPE_HAL ] [ D3DCREATE_SOFTWARE_VERTEXPROCESSING ] で生成" },
        { 0, 0, { gfx::DeviceType::Ref }, true,
            "　　　Direct3Dデバイスを [ D3DDEVTYPE_REF ] [ D3DCREATE_SOFTWARE_VERTEXPROCESSING ] で生成" },
        { raster | tnl, 1, { gfx::DeviceType::Hal, gfx::DeviceType::Hal }, true,
            "　　　Direct3Dデバイスを [ D3DDEVTYPE_HAL ] [ D3DCREATE_SOFTWARE_VERTEXPROCESSING ] で生成" },
        { raster | tnl, 3, { gfx::DeviceType::Hal, gfx::DeviceType::Hal, gfx::DeviceType::Ref }, false, nullptr },
    };
    for (const Case& c : cases) {
        TestLibrary::Reset();
        // Captures the case by reference; the hook runs inside this iteration's Zoro3D_Initialize,
        // while c is alive.
        TestLibrary::configure = [&c](TestDirect3D& d3d) {
            d3d.devCaps = c.devCaps;
            d3d.failingCreations = c.failing;
        };
        ASSERT_TRUE(Zoro3D_Initialize());
        log_.Take();
        // With failing = 1 and full caps, the first HAL attempt fails and the second HAL attempt
        // succeeds with software processing; with failing = 3, all three attempts fail.
        EXPECT_EQ(Zoro3D_CreateDevice(kWindow, true), c.created);
        // creationTypes lists the device type of every attempt in order, so failed attempts show
        // up too.
        EXPECT_EQ(TestLibrary::last->creationTypes, c.tried);
        const std::string text = log_.Take();
        if (c.created) {
            EXPECT_NE(text.find(std::string("[/]\n") + c.line + "\n"), std::string::npos) << text;
        } else {
            EXPECT_EQ(text,
                "# Zoro3Dクラスの起動\n[bold]　Direct3Dデバイスの生成[/]\n"
                "[red]　　　エラー：デバイスの作成に失敗 [ このデバイスは、照会されたテクニックをサポートしていない。 "
                "][/]\n"
                "[red]"
                "　　　　　　：DirectX側のエラーで無い場合は他のソフトがビデオカードを占有してる可能性があります。[/"
                "]\n");
            EXPECT_EQ(Zoro3D_GetDevice(), nullptr);
        }
        Zoro3D_Finalize();
    }
}

// The default adapter already has a 640 x 480 mode at 60 Hz; the extra 75 Hz mode adds no new
// line, and of the two 512 x 384 modes only the 60 Hz one is listed.
TEST_F(Zoro3DTest, ModesDifferingOnlyInRefreshRateAreListedOnce)
{
    TestLibrary::configure = [](TestDirect3D& d3d) {
        d3d.extraModes = { { 640, 480, 75, gfx::Format::X8R8G8B8 }, { 512, 384, 60, gfx::Format::X8R8G8B8 },
            { 512, 384, 85, gfx::Format::X8R8G8B8 } };
    };
    ASSERT_TRUE(Zoro3D_Initialize());
    const std::string text = log_.Take();
    // Counts occurrences by restarting the search one character past each match.
    auto count = [&text](const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("[ 640 x 480 ]"), 1u);
    EXPECT_EQ(count("[ 640 x 480 ] [ 60Hz ]"), 1u);
    EXPECT_EQ(count("[ 512 x 384 ] [ 60Hz ]"), 1u);
    EXPECT_EQ(count("[ 512 x 384 ]"), 1u);
}

// Start(false) creates the device full screen; the default adapter offers only a 32-bit mode
// there, so the display format falls back to X8R8G8B8.
TEST_F(Zoro3DTest, FullScreenWithoutA16BitModeUsesThe32BitMode)
{
    RecordingDevice* device = Start(false);
    ASSERT_NE(device, nullptr);
    // The second argument only matters for FormatKind::Given, so 0 is passed here.
    EXPECT_EQ(Zoro3D_GetFormat(FormatKind::Display, 0), zfmt::X8R8G8B8);

    // Window to full screen and back, as Alt+Enter does it.
    AppSetScreenInfo(640, 480, false);
    // The test device records reset as format, width and a last field that follows the windowed
    // flag passed to AppSetScreenInfo: 0 after switching to full screen and 1 after switching
    // back.
    Zoro3D_ResetDevice(true);
    AppSetScreenInfo(640, 480, true);
    Zoro3D_ResetDevice(true);
    const auto resets = device->Named("reset");
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[0], (DeviceCall { "reset", zfmt::X8R8G8B8, 640, 0 }));
    EXPECT_EQ(resets[1], (DeviceCall { "reset", zfmt::X8R8G8B8, 640, 1 }));
    EXPECT_TRUE(plat::os::shown_boxes().empty());

    // Where a 16-bit mode exists, full screen still prefers it.
    Zoro3D_Finalize();
    // Adds a 640 x 480 16-bit mode; Finalize runs first so that the next Initialize queries the
    // changed adapter.
    TestLibrary::configure = [](TestDirect3D& d3d) { d3d.extraModes = { { 640, 480, 60, gfx::Format::R5G6B5 } }; };
    ASSERT_TRUE(Zoro3D_Initialize());
    // Only the call whose two flags are both false picks the 16-bit back buffer; if either flag is
    // set, it stays on X8R8G8B8.
    EXPECT_EQ(Zoro3D_BuildPresentParameters(kWindow, false, false).back_buffer_format, gfx::Format::R5G6B5);
    EXPECT_EQ(Zoro3D_BuildPresentParameters(kWindow, false, true).back_buffer_format, gfx::Format::X8R8G8B8);
    EXPECT_EQ(Zoro3D_BuildPresentParameters(kWindow, true, false).back_buffer_format, gfx::Format::X8R8G8B8);
    // GetFormat follows the current screen mode, so once the app is full screen the display format
    // becomes the 16-bit one.
    AppSetScreenInfo(640, 480, false);
    EXPECT_EQ(Zoro3D_GetFormat(FormatKind::Display, 0), zfmt::R5G6B5);
}

TEST_F(Zoro3DTest, FormatKindsResolveAgainstTheAdapter)
{
    ASSERT_TRUE(Zoro3D_Initialize());
    struct Case {
        TextureFormatKind kind;
        uint32_t expected;
    };
    // Results on the default adapter: any format it lacks resolves to 0, Given returns the second
    // argument (1234 here), and kind 14 lies past the known kinds and also gives 0.
    const Case software[] = {
        { FormatKind::Given, 1234 },
        { FormatKind::Depth16, 0 },
        { FormatKind::Depth32, zfmt::D24X8 },
        { FormatKind::DepthStencil, 0 },
        { FormatKind::Dxt1, 0 },
        { FormatKind::Dxt5, 0 },
        { FormatKind::Display, zfmt::X8R8G8B8 },
        { FormatKind::RenderTarget16, 0 },
        { FormatKind::RenderTarget32, zfmt::A8R8G8B8 },
        { FormatKind::Color32Alpha, zfmt::A8R8G8B8 },
        { FormatKind::Color16Alpha, 0 },
        { FormatKind::AlphaUncompressedFirst, zfmt::A8R8G8B8 },
        { FormatKind::AlphaCompressedFirst, zfmt::A8R8G8B8 },
        { 14, 0 },
    };
    // TextureFormatKind is printed as a number, so a failure shows which kind went wrong.
    for (const Case& c : software)
        EXPECT_EQ(Zoro3D_GetFormat(c.kind, 1234), c.expected) << "kind " << c.kind;
    Zoro3D_Finalize();

    // Takes away A8R8G8B8 and adds A4R4G4B4, DXT5 and DXT1, which shows which fallback each kind
    // picks.
    TestLibrary::configure = [](TestDirect3D& d3d) {
        d3d.missingTextureFormats = { zfmt::A8R8G8B8 };
        d3d.extraTextureFormats = { zfmt::A4R4G4B4, zfmt::DXT5, zfmt::DXT1 };
    };
    ASSERT_TRUE(Zoro3D_Initialize());
    // With A8R8G8B8 missing, the uncompressed-first kind falls back to the 16-bit alpha format.
    EXPECT_EQ(Zoro3D_GetFormat(FormatKind::AlphaUncompressedFirst, 0), zfmt::A4R4G4B4);
    EXPECT_EQ(Zoro3D_GetFormat(FormatKind::AlphaCompressedFirst, 0), zfmt::DXT5);
    // Dxt3 resolves to DXT1, the compressed format that exists on this adapter.
    EXPECT_EQ(Zoro3D_GetFormat(FormatKind::Dxt3, 0), zfmt::DXT1);
    // Color32Alpha has no fallback, so its missing format gives 0.
    EXPECT_EQ(Zoro3D_GetFormat(FormatKind::Color32Alpha, 0), 0u);
}

TEST_F(Zoro3DTest, VertexProcessingFollowsTheCapsAndTheVersion)
{
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);
    // With the default caps, the query answers false for (0, 0) and true for (1, 1).
    EXPECT_FALSE(Zoro3D_IsSoftwareVertexProcessing(0, 0));
    EXPECT_TRUE(Zoro3D_IsSoftwareVertexProcessing(1, 1));
    // Each call sends the device a flag: 0 for (0, 0) and 1 for (2, 0).
    Zoro3D_SetVertexProcessing(0, 0);
    Zoro3D_SetVertexProcessing(2, 0);
    EXPECT_EQ(device->Named("set_software_vertex_processing"),
        (std::vector<DeviceCall> { { "set_software_vertex_processing", 0 }, { "set_software_vertex_processing", 1 } }));
}

// ---- State caches ---------------------------------------------------------------------------------

TEST_F(Zoro3DTest, CachesKeepUnchangedValuesFromTheDevice)
{
    // Start clears the recorded calls, so the count below covers only this test's sets.
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);

    // The second identical set only hits the cache; the count stays at 1.
    Zoro3D_SetRenderState(RS_CULLMODE, gfx::cull_cw);
    Zoro3D_SetRenderState(RS_CULLMODE, gfx::cull_cw);
    EXPECT_EQ(device->Count("set_render_state"), 1u);

    // The engine's own start-up values are already cached.
    Zoro3D_SetRenderState(RS_LIGHTING, 0);
    Zoro3D_SetRenderState(RS_ALPHABLENDENABLE, 1);
    EXPECT_EQ(device->Count("set_render_state"), 1u);

    // State numbers outside the cache never reach it or the device.
    Zoro3D_SetRenderState(kRenderStateCount, 1);
    Zoro3D_SetRenderState(0xFFFFFFFF, 1);
    EXPECT_EQ(device->Count("set_render_state"), 1u);

    // Sampler stage 4 lies outside stages 0 to 3, so only the first of these three calls reaches
    // the device.
    Zoro3D_SetSamplerState(1, SAMP_MAGFILTER, gfx::texf_linear);
    Zoro3D_SetSamplerState(1, SAMP_MAGFILTER, gfx::texf_linear);
    Zoro3D_SetSamplerState(4, SAMP_MAGFILTER, gfx::texf_linear);
    Zoro3D_SetTextureStageState(2, 1, gfx::top_add);
    Zoro3D_SetTextureStageState(2, 1, gfx::top_add);
    EXPECT_EQ(device->Count("set_sampler_state"), 1u);
    EXPECT_EQ(device->Count("set_texture_stage_state"), 1u);
    EXPECT_EQ(Zoro3D_GetSamplerState(1, SAMP_MAGFILTER), gfx::texf_linear);
    // A state number outside the tracked set reads back as 0xFFFFFFFF rather than a stored value.
    EXPECT_EQ(Zoro3D_GetRenderState(1), 0xFFFFFFFFu); // not a tracked state
}

// Checks the start-up values that device creation writes to the device and to the caches.
TEST_F(Zoro3DTest, CreationSetsUpTheEngineStates)
{
    Start();
    EXPECT_EQ(Zoro3D_GetRenderState(RS_LIGHTING), 0u);
    EXPECT_EQ(Zoro3D_GetRenderState(RS_ZENABLE), 0u);
    EXPECT_EQ(Zoro3D_GetRenderState(RS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(Zoro3D_GetRenderState(RS_CULLMODE), gfx::cull_none);
    EXPECT_EQ(Zoro3D_GetTextureStageState(0, 1), gfx::top_modulate);
    EXPECT_EQ(Zoro3D_GetTextureStageState(3, 4), gfx::top_disable);
    EXPECT_EQ(Zoro3D_GetTextureStageState(1, 2), gfx::ta_texture);
    EXPECT_EQ(Zoro3D_GetTextureStageState(1, 6), gfx::ta_current);
    EXPECT_EQ(Zoro3D_GetSamplerState(2, 1), gfx::taddress_wrap);
    EXPECT_EQ(Zoro3D_GetSamplerState(2, SAMP_MINFILTER), gfx::texf_none);

    // The device holds what the caches hold.
    uint32_t value = 0;
    Zoro3D_GetDevice()->get_render_state(gfx::RenderState::CullMode, &value);
    EXPECT_EQ(value, gfx::cull_none);

    // The default block holds the start-up blend type, the four switches and the stage and sampler
    // tables.
    RenderStateBlock block;
    Zoro3D_GetDefaultRenderState(&block);
    EXPECT_EQ(block.blendType, 0u);
    // The four switches sum to 4 in the defaults.
    EXPECT_EQ(block.alphaTest + block.filter + block.depthTest + block.depthWrite, 4);
    EXPECT_EQ(block.stageStates[0][1], gfx::top_modulate);
    EXPECT_EQ(block.samplerStates[3][1], gfx::taddress_wrap);
}

// Each blend type maps to one blend operation and one source and one destination factor. The
// caches skip factors that are already set, and out-of-range types are ignored.
TEST_F(Zoro3DTest, BlendTypesSetTheirThreeStatesOnce)
{
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);
    struct Case {
        uint32_t type, op, source, destination;
    };
    // Types 3 and 4 map to the same triple.
    const Case cases[] = {
        { 0, gfx::blend_op_add, gfx::blend_one, gfx::blend_zero },
        { 1, gfx::blend_op_add, gfx::blend_src_alpha, gfx::blend_inv_src_alpha },
        { 2, gfx::blend_op_add, gfx::blend_src_alpha, gfx::blend_one },
        { 3, gfx::blend_op_rev_subtract, gfx::blend_src_alpha, gfx::blend_one },
        { 4, gfx::blend_op_rev_subtract, gfx::blend_src_alpha, gfx::blend_one },
        { 5, gfx::blend_op_rev_subtract, gfx::blend_one, gfx::blend_one },
        { 6, gfx::blend_op_add, gfx::blend_zero, gfx::blend_src_color },
        { 7, gfx::blend_op_add, gfx::blend_inv_dest_color, gfx::blend_zero },
    };
    for (const Case& c : cases) {
        Zoro3D_SetBlendingType(c.type);
        EXPECT_EQ(Zoro3D_GetRenderState(RS_BLENDOP), c.op) << c.type;
        EXPECT_EQ(Zoro3D_GetRenderState(RS_SRCBLEND), c.source) << c.type;
        EXPECT_EQ(Zoro3D_GetRenderState(RS_DESTBLEND), c.destination) << c.type;
        uint32_t value = 0;
        Zoro3D_GetDevice()->get_render_state(gfx::RenderState::DestBlend, &value);
        EXPECT_EQ(value, c.destination) << c.type;
    }
    // Blend type 1 is set again after the loop so that the checks below start from a known type.
    Zoro3D_SetBlendingType(1);
    device->calls.clear();
    Zoro3D_SetBlendingType(1);
    EXPECT_TRUE(device->calls.empty());
    // Type 8 is past the table: nothing reaches the device and the previous factors remain.
    Zoro3D_SetBlendingType(8);
    EXPECT_TRUE(device->calls.empty());
    EXPECT_EQ(Zoro3D_GetRenderState(RS_SRCBLEND), gfx::blend_src_alpha);
    // Types 1 and 2 share the operation and the source factor, so only the destination factor is
    // sent.
    Zoro3D_SetBlendingType(2);
    EXPECT_EQ(device->Named("set_render_state"),
        (std::vector<DeviceCall> { { "set_render_state", RS_DESTBLEND, gfx::blend_one } }));
}

// Draws an 8 x 8 square of one colour over a cleared background and reads the pixel in its middle.
uint32_t BlendPixel(uint32_t type, uint32_t background, uint32_t colour)
{
    // The clear goes through Zoro3D_Clear, so each call starts from the same background.
    Zoro3D_Clear(gfx::clear_target, background, nullptr);
    Zoro3D_SetBlendingType(type);
    struct Vertex {
        float x, y, z, rhw;
        uint32_t colour;
    };
    // The half-pixel offsets put the quad's edges on pixel boundaries, so it covers pixels 0 to 7
    // in both axes.
    const std::array<Vertex, 4> quad { {
        { -0.5f, -0.5f, 0.0f, 1.0f, colour },
        { 7.5f, -0.5f, 0.0f, 1.0f, colour },
        { 7.5f, 7.5f, 0.0f, 1.0f, colour },
        { -0.5f, 7.5f, 0.0f, 1.0f, colour },
    } };
    ZoroDevice* device = Zoro3D_GetDevice();
    // Pre-transformed positions with a diffuse colour, which matches the Vertex layout above.
    device->set_fvf(gfx::fvf_xyzrhw | gfx::fvf_diffuse);
    Zoro3D_BeginScene();
    device->draw_primitive_up(gfx::PrimitiveType::TriangleFan, 2, std::as_bytes(std::span(quad)), sizeof(Vertex));
    Zoro3D_EndScene();
    const gfx::Surface* target = device->software().back_buffer();
    // Reads pixel (4, 4), inside the square, and drops alpha so that only RGB is compared.
    return target->pixels()[4 * target->width() + 4] & 0x00FFFFFF;
}

// Blends colour 40 20 FF over background 80 FF 00, once with alpha FF and once with alpha 00, and
// checks the result of every blend type.
TEST_F(Zoro3DTest, BlendTypesAsPixels)
{
    Start();
    // The square's colour straight from the vertices.
    Zoro3D_SetTextureStageState(0, 1, gfx::top_select_arg1);
    Zoro3D_SetTextureStageState(0, 2, gfx::ta_diffuse);
    Zoro3D_SetTextureStageState(0, 4, gfx::top_select_arg1);
    Zoro3D_SetTextureStageState(0, 5, gfx::ta_diffuse);

    // Type 2 with full alpha gives 80+40 = C0, 20+FF clamped to FF, and 00+FF = FF, that is
    // C0FFFF. Type 4 gives 80-40 = 40, FF-20 = DF, and 00-FF clamped to 00.
    const uint32_t background = 0xFF80FF00;
    const uint32_t colour = 0x4020FF; // with alpha FF or 00 below
    struct Case {
        uint32_t type, opaque, transparent;
    };
    // Type 6 multiplies: 80 x 40 / FF is about 20, FF x 20 / FF = 20, and 00 x FF = 0, so 202000.
    // Type 7 uses the inverted background 7F 00 FF, which gives about 20, 00 and FF.
    const Case cases[] = {
        { 0, 0x4020FF, 0x4020FF }, // copy whatever the alpha
        { 1, 0x4020FF, 0x80FF00 }, // alpha blend
        { 2, 0xC0FFFF, 0x80FF00 }, // added, saturating
        { 3, 0x40DF00, 0x80FF00 }, // ends as type 4
        { 4, 0x40DF00, 0x80FF00 }, // background minus the colour, by alpha
        { 5, 0x40DF00, 0x40DF00 }, // background minus the colour
        { 6, 0x202000, 0x202000 }, // multiplied
        { 7, 0x2000FF, 0x2000FF }, // inverted background times the colour
    };
    for (const Case& c : cases) {
        // With alpha FF, the alpha-weighted types 1 to 4 use the full colour.
        EXPECT_EQ(BlendPixel(c.type, background, 0xFF000000 | colour), c.opaque) << "type " << c.type;
        // With alpha 00, types 1 to 4 leave the background unchanged; types 0 and 5 to 7 do not
        // use alpha, so they give the same pixel as with alpha FF.
        EXPECT_EQ(BlendPixel(c.type, background, colour), c.transparent) << "type " << c.type;
    }
}

// Covers the alpha-test, filter and depth switches, plus the fog parameters after start-up.
TEST_F(Zoro3DTest, AlphaTestFilterAndDepthSwitches)
{
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);
    // Enabling alpha test also sets the comparison to greater-than, with reference 0, so pixels
    // whose alpha is 0 are dropped.
    Zoro3D_SetAlphaTestEnable(true);
    EXPECT_EQ(device->Named("set_render_state"),
        (std::vector<DeviceCall> {
            { "set_render_state", RS_ALPHATESTENABLE, 1 }, { "set_render_state", RS_ALPHAFUNC, gfx::cmp_greater } }));
    // The reference value stays 0, so enabling alpha test issues no call for it.
    EXPECT_EQ(Zoro3D_GetRenderState(RS_ALPHAREF), 0u);
    device->calls.clear();
    Zoro3D_SetAlphaTestEnable(true);
    EXPECT_TRUE(device->calls.empty());
    // Disabling turns off only the enable state and leaves the comparison as it was.
    Zoro3D_SetAlphaTestEnable(false);
    EXPECT_EQ(Zoro3D_GetRenderState(RS_ALPHATESTENABLE), 0u);
    EXPECT_EQ(Zoro3D_GetRenderState(RS_ALPHAFUNC), gfx::cmp_greater);

    // Filtering switches magnification and minification together, on all four stages.
    Zoro3D_SetFilterEnable(true);
    for (uint32_t stage = 0; stage < 4; ++stage) {
        EXPECT_EQ(Zoro3D_GetSamplerState(stage, SAMP_MAGFILTER), gfx::texf_linear);
        EXPECT_EQ(Zoro3D_GetSamplerState(stage, SAMP_MINFILTER), gfx::texf_linear);
    }
    Zoro3D_SetFilterEnable(false);
    EXPECT_EQ(Zoro3D_GetSamplerState(3, SAMP_MINFILTER), gfx::texf_none);

    // The two depth switches set their own render states, each to 1.
    Zoro3D_SetZBufferEnable(true);
    Zoro3D_SetZWriteEnable(true);
    EXPECT_EQ(Zoro3D_GetRenderState(RS_ZENABLE), 1u);
    EXPECT_EQ(Zoro3D_GetRenderState(RS_ZWRITEENABLE), 1u);

    // Starts at 1 so that the check shows the getter wrote zeros into all three.
    float fog[3] = { 1, 1, 1 };
    Zoro3D_GetFogParameter(&fog[0], &fog[1], &fog[2]);
    EXPECT_EQ(fog[0] + fog[1] + fog[2], 0.0f);
}

TEST_F(Zoro3DTest, AnisotropicFilteringWhereTheCapsAllowIt)
{
    // The adapter reports anisotropic magnification only.
    TestLibrary::configure = [](TestDirect3D& d3d) { d3d.filterCaps = gfx::pfiltercaps_mag_anisotropic; };
    Start();
    Zoro3D_SetFilterEnable(true);
    EXPECT_EQ(Zoro3D_GetSamplerState(0, SAMP_MAGFILTER), gfx::texf_anisotropic);
    EXPECT_EQ(Zoro3D_GetSamplerState(0, SAMP_MINFILTER), gfx::texf_linear);
}

// Applies a changed default block; only the entries that differ from the caches reach the device,
// and applying the same block again sends nothing.
TEST_F(Zoro3DTest, RenderStateBlocksApplyThroughTheCaches)
{
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);
    RenderStateBlock block;
    // Starting from the defaults keeps every field the test does not change equal to the cache.
    Zoro3D_GetDefaultRenderState(&block);
    block.blendType = 1;
    block.depthTest = 0;
    block.depthWrite = 0;
    // Depth and filter set to 0 match their start-up values.
    block.filter = 0;
    block.stageStates[1][1] = gfx::top_add;
    Zoro3D_SetRenderStateBlock(block);
    EXPECT_EQ(Zoro3D_GetRenderState(RS_SRCBLEND), gfx::blend_src_alpha);
    EXPECT_EQ(Zoro3D_GetRenderState(RS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(Zoro3D_GetTextureStageState(1, 1), gfx::top_add);
    // Only the one changed stage entry is sent.
    EXPECT_EQ(device->Count("set_texture_stage_state"), 1u);
    EXPECT_EQ(device->Count("set_sampler_state"), 0u); // filters were off already

    device->calls.clear();
    Zoro3D_SetRenderStateBlock(block);
    EXPECT_TRUE(device->calls.empty());
}

// ---- Clear, scenes, frames ---------------------------------------------------------------------

TEST_F(Zoro3DTest, ClearWithAndWithoutARectangle)
{
    // Covers a whole-target clear, a rectangle clear, and a depth clear.
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(Zoro3D_Clear(gfx::clear_target, 0xFF112233, nullptr));
    // Left, top, right, bottom; the pixel checks below show that right and bottom are exclusive.
    const gfx::Rect rect { 10, 20, 30, 40 };
    EXPECT_TRUE(Zoro3D_Clear(gfx::clear_target, 0xFF445566, &rect));
    // The recorded second field is 0 without a rectangle and 1 with one.
    EXPECT_EQ(device->Named("clear"),
        (std::vector<DeviceCall> {
            { "clear", 0, gfx::clear_target, 0xFF112233 }, { "clear", 1, gfx::clear_target, 0xFF445566 } }));
    const gfx::Surface* target = device->software().back_buffer();
    auto at = [&](int x, int y) { return target->pixels()[y * target->width() + x]; };
    EXPECT_EQ(at(0, 0), 0xFF112233u);
    EXPECT_EQ(at(10, 20), 0xFF445566u);
    EXPECT_EQ(at(29, 39), 0xFF445566u);
    // Column 30 is the rectangle's right edge, so it keeps the first colour.
    EXPECT_EQ(at(30, 39), 0xFF112233u);
    // No depth surface is bound, so a depth clear fails.
    EXPECT_FALSE(Zoro3D_Clear(gfx::clear_zbuffer, 0, nullptr));
}

// Scenes nest through a depth count: only the outermost begin and end reach the device.
TEST_F(Zoro3DTest, NestedScenesMakeOneDeviceScene)
{
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);
    // Both nested begins report success.
    EXPECT_TRUE(Zoro3D_BeginScene());
    EXPECT_TRUE(Zoro3D_BeginScene());
    Zoro3D_EndScene();
    // The inner end only lowers the depth count.
    EXPECT_EQ(device->Count("end_scene"), 0u);
    Zoro3D_EndScene();
    EXPECT_EQ(device->Count("begin_scene"), 1u);
    EXPECT_EQ(device->Count("end_scene"), 1u);
    // The next frame opens a scene again.
    EXPECT_TRUE(Zoro3D_BeginScene());
    Zoro3D_EndScene();
    EXPECT_EQ(device->Count("begin_scene"), 2u);
}

// BeginFrame binds the back buffer as the target, with no depth surface. Z is turned off even
// though the test had enabled it, and the viewport is set to the screen size.
TEST_F(Zoro3DTest, BeginFrameBindsTheBackBufferWithoutDepth)
{
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);
    // Z is enabled first so that the frame start is seen switching it back off.
    Zoro3D_SetZBufferEnable(true);
    device->calls.clear();
    EXPECT_TRUE(Zoro3D_BeginFrame());
    EXPECT_EQ(device->calls,
        (std::vector<DeviceCall> { { "set_render_target", 0 }, { "set_depth_stencil_surface", 0 },
            { "set_render_state", RS_ZENABLE, 0 }, { "set_viewport", 640, 480 } }));
}

TEST_F(Zoro3DTest, ClipRectMovesTheSourceInProportion)
{
    Start();
    // The destination runs from -50 to 150, 200 pixels wide; clipping 50 on the left removes a
    // quarter. A quarter of the 100-pixel source is 25, so source.left becomes 25.
    gfx::Rect destination { -50, 0, 150, 100 };
    gfx::Rect source { 0, 0, 100, 50 };
    EXPECT_TRUE(Zoro3D_ClipRect(&destination, &source));
    EXPECT_EQ(destination.left, 0);
    EXPECT_EQ(source.left, 25);
    EXPECT_EQ(source.right, 100);

    // This rectangle is 100 wide and 40 tall, with 60 columns and 20 rows past the 640 x 480
    // screen. The image keeps 4 of its 10 columns and half of its 4 rows.
    gfx::Rect corner { 600, 460, 700, 500 };
    gfx::Rect image { 0, 0, 10, 4 };
    EXPECT_TRUE(Zoro3D_ClipRect(&corner, &image));
    EXPECT_EQ(corner.right, 640);
    EXPECT_EQ(corner.bottom, 480);
    EXPECT_EQ(image.right, 4); // 60 pixels of 100 cut: 6 of 10 source pixels
    EXPECT_EQ(image.bottom, 2);

    // A rectangle wholly off screen returns false.
    gfx::Rect outside { 700, 0, 800, 10 };
    gfx::Rect any { 0, 0, 10, 10 };
    EXPECT_FALSE(Zoro3D_ClipRect(&outside, &any));

    // A destination without width or height gives nothing and divides nothing.
    gfx::Rect flat { 10, 10, 10, 50 };
    gfx::Rect unchanged { 0, 0, 10, 10 };
    EXPECT_FALSE(Zoro3D_ClipRect(&flat, &unchanged));
    EXPECT_EQ(unchanged.right, 10);
}

// The back buffer can be locked once at a time; a second lock fails and leaves its outputs
// untouched.
TEST_F(Zoro3DTest, BackBufferLocksOnceAndRefusesASecondLock)
{
    Start();
    Zoro3D_UnlockBackBuffer(); // nothing locked: nothing happens
    void* bits = nullptr;
    int32_t pitch = 0;
    uint32_t format = 0, width = 0, height = 0;
    // A successful lock returns the bits, the pitch, the format and the size.
    ASSERT_TRUE(Zoro3D_LockBackBuffer(&bits, &pitch, &format, &width, &height));
    EXPECT_NE(bits, nullptr);
    // A pitch of 640 x 4 bytes: one X8R8G8B8 row with no padding.
    EXPECT_EQ(pitch, 640 * 4);
    EXPECT_EQ(format, zfmt::X8R8G8B8);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    EXPECT_TRUE(Zoro3D_GetDevice()->software().back_buffer()->is_locked());

    // Sentinel values show that the failed lock writes nothing through its pointers.
    void* second = reinterpret_cast<void*>(1);
    int32_t secondPitch = -1;
    EXPECT_FALSE(Zoro3D_LockBackBuffer(&second, &secondPitch, nullptr, nullptr, nullptr));
    EXPECT_EQ(second, reinterpret_cast<void*>(1));
    EXPECT_EQ(secondPitch, -1);

    Zoro3D_UnlockBackBuffer();
    EXPECT_FALSE(Zoro3D_GetDevice()->software().back_buffer()->is_locked());
    // Every output may be null; the lock still succeeds.
    EXPECT_TRUE(Zoro3D_LockBackBuffer(nullptr, nullptr, nullptr, nullptr, nullptr));
    Zoro3D_UnlockBackBuffer();
}

// Stages 0 to 3 are bound; stage 4 is dropped before it reaches the device.
TEST_F(Zoro3DTest, TexturesBindOnStagesZeroToThree)
{
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);
    // Stage 4 sends no call at all.
    Zoro3D_SetTexture(4, nullptr);
    EXPECT_TRUE(device->calls.empty());
    // A null texture is recorded as binding 0 to the stage.
    Zoro3D_SetTexture(3, nullptr);
    EXPECT_EQ(device->calls, (std::vector<DeviceCall> { { "set_texture", 3, 0 } }));
}

// ---- Loss and reset --------------------------------------------------------------------------

std::vector<std::string> g_hooks;

// Each instantiation is its own function, so each module's hook records the module's number.
template <Zoro3DModule M> void Lost() { g_hooks.push_back("lost " + std::to_string(static_cast<int>(M))); }
template <Zoro3DModule M> void Reset() { g_hooks.push_back("reset " + std::to_string(static_cast<int>(M))); }

// Registers the lost and reset hooks of module M, both of which append to g_hooks.
template <Zoro3DModule M> void Register() { Zoro3D_RegisterDeviceHooks(M, Lost<M>, Reset<M>); }

// Simulated loss and recovery: hooks run in a fixed order, every cached state is resent, and the
// target is cleared.
TEST_F(Zoro3DTest, LossThenResetRunsTheHooksInTheFixedOrderAndRestoresTheStates)
{
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);
    // Registered in some other order than the fixed one.
    Register<Zoro3DModule::Shader>();
    Register<Zoro3DModule::Texture>();
    Register<Zoro3DModule::ZoroSimple>();
    Register<Zoro3DModule::Line2D>();
    Register<Zoro3DModule::Surface>();
    // Clears anything recorded during registration, so only the loss and reset hooks are compared.
    g_hooks.clear();
    Zoro3D_SetBlendingType(2);
    Zoro3D_SetAlphaTestEnable(true);
    Zoro3D_SetFilterEnable(true);

    // Lost for two polls: present fails, the device cannot be reset yet, each frame sleeps 10 ms.
    device->software().simulate_device_loss(2);
    // Measured on the virtual clock switched on in SetUp.
    const double before = plat::clock::now_ms();
    // First lost frame: present fails, the device cannot be reset yet, and no hooks run.
    Zoro3D_Refresh(nullptr);
    EXPECT_GE(plat::clock::now_ms() - before, 10.0);
    EXPECT_EQ(device->Count("reset"), 0u);
    EXPECT_TRUE(g_hooks.empty());
    Zoro3D_Refresh(nullptr);
    EXPECT_EQ(device->Count("reset"), 0u);

    // Clearing here leaves only the calls made by the reset and by the resending that follows.
    device->calls.clear();
    // The third refresh finds the device resettable: every lost hook runs, then the device reset,
    // then every reset hook.
    Zoro3D_Refresh(nullptr);
    ASSERT_EQ(device->Count("reset"), 1u);
    // These five modules come out in ascending module number, not in the order registered above.
    EXPECT_EQ(g_hooks,
        (std::vector<std::string> { "lost 0", "lost 1", "lost 6", "lost 12", "lost 13", "reset 0", "reset 1", "reset 6",
            "reset 12", "reset 13" }));
    EXPECT_TRUE(plat::os::shown_boxes().empty());

    // Every tracked state went to the new device again, then the target was cleared.
    EXPECT_EQ(device->Count("set_render_state"), 103u);
    // 18 texture-stage states on each of 4 stages; 13 sampler states on each of 4 stages.
    EXPECT_EQ(device->Count("set_texture_stage_state"), 4u * 18u);
    EXPECT_EQ(device->Count("set_sampler_state"), 4u * 13u);
    // The target is cleared to 0 after the states are resent.
    EXPECT_EQ(device->calls.back(), (DeviceCall { "clear", 0, gfx::clear_target, 0 }));
    uint32_t value = 0;
    Zoro3D_GetDevice()->get_render_state(gfx::RenderState::SrcBlend, &value);
    EXPECT_EQ(value, gfx::blend_src_alpha);
    Zoro3D_GetDevice()->get_render_state(gfx::RenderState::AlphaTestEnable, &value);
    EXPECT_EQ(value, 1u);
    Zoro3D_GetDevice()->get_sampler_state(2, gfx::SamplerState::MinFilter, &value);
    EXPECT_EQ(value, gfx::texf_linear);
    Zoro3D_GetDevice()->get_render_state(gfx::RenderState::CullMode, &value);
    EXPECT_EQ(value, gfx::cull_none);

    // Running again: present works.
    device->calls.clear();
    Zoro3D_Refresh(nullptr);
    EXPECT_EQ(device->calls, (std::vector<DeviceCall> { { "present" } }));
}

// ResetDevice(false) does nothing while the device is healthy; ResetDevice(true) always resets and
// runs the hooks.
TEST_F(Zoro3DTest, ResetOnlyWhenForcedOrAskedFor)
{
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);
    Register<Zoro3DModule::Model>();
    g_hooks.clear();
    // No reset and no hooks: the device is not lost.
    Zoro3D_ResetDevice(false);
    EXPECT_EQ(device->Count("reset"), 0u);
    EXPECT_TRUE(g_hooks.empty());
    // Forced: both Model hooks run around a single device reset.
    Zoro3D_ResetDevice(true);
    EXPECT_EQ(device->Count("reset"), 1u);
    EXPECT_EQ(g_hooks, (std::vector<std::string> { "lost 10", "reset 10" }));

    // The screen size comes from the application frame at each reset.
    AppSetScreenInfo(800, 600, true);
    // The recorded width and the new back buffer follow the size set just before, which shows that
    // BeginFrame works at the new size.
    Zoro3D_ResetDevice(true);
    EXPECT_EQ(device->Named("reset").back().b, 800u);
    EXPECT_EQ(device->software().back_buffer()->width(), 800u);
    EXPECT_TRUE(Zoro3D_BeginFrame());
}

// A failing reset shows its box only the first time; a later successful reset allows the next
// failure to show a box again.
TEST_F(Zoro3DTest, AFailedResetShowsItsBoxOnce)
{
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);
    // Every reset from now on returns invalid_call until the field is cleared.
    device->failReset = gfx::res::invalid_call;
    // All three attempts reach the device, but only the first shows a box.
    Zoro3D_ResetDevice(true);
    Zoro3D_ResetDevice(true);
    Zoro3D_ResetDevice(true);
    EXPECT_EQ(device->Count("reset"), 3u);
    ASSERT_EQ(plat::os::shown_boxes().size(), 1u);
    EXPECT_EQ(plat::os::shown_boxes()[0].text, "デバイスの復帰に失敗");
    EXPECT_EQ(plat::os::shown_boxes()[0].caption, "ERROR");

    // Once a reset succeeds, a later failure is reported again.
    device->failReset.reset();
    // This reset succeeds and re-arms the error box.
    Zoro3D_ResetDevice(true);
    device->failReset = gfx::res::invalid_call;
    Zoro3D_ResetDevice(true);
    EXPECT_EQ(plat::os::shown_boxes().size(), 2u);
}

// ---- 2D broadcasts --------------------------------------------------------------------------------

std::vector<std::string> g_broadcasts;

// 2D primitive that draws nothing and records each scissor, scaling and perspective broadcast into
// g_broadcasts under its own name.
class Shape : public CPrimitive2DBase {
public:
    Shape(CBaseMgr* manager, std::string name)
        : CPrimitive2DBase(manager)
        , name_(std::move(name))
    {
    }
    // Device-loss hooks, pushing and drawing all do nothing; the tests only watch the broadcasts.
    void OnLostDevice() override { }
    void OnResetDevice() override { }
    bool Push(const Vertex2D*, uint32_t) override { return true; }
    void Clear() override { }
    void Flush() override { }
    void Render() override { }
    // Records only whether a clip rectangle was given.
    void SetScissoring(const gfx::Rect* clip) override { g_broadcasts.push_back(name_ + (clip ? " clip" : " noclip")); }
    // Records enable as 0 or 1 and the three floats truncated to integers.
    void SetScaling(bool enable, float x, float y, float factor) override
    {
        g_broadcasts.push_back(name_ + " scale " + std::to_string(enable) + " " + std::to_string(int(x)) + " "
            + std::to_string(int(y)) + " " + std::to_string(int(factor)));
    }
    // Records only the enable flag and the factor.
    void SetPerspective(bool enable, float, float, float factor) override
    {
        g_broadcasts.push_back(name_ + " perspective " + std::to_string(enable) + " " + std::to_string(int(factor)));
    }

private:
    std::string name_;
};

// Concrete manager; it only takes over the base constructors.
class ShapeMgr : public CPrimitive2DBaseMgr {
public:
    using CPrimitive2DBaseMgr::CPrimitive2DBaseMgr;
};

// Scaling and perspective go to the registered 2D managers in a fixed module order, and through
// each manager to its shapes in creation order. A registered null manager is skipped.
TEST_F(Zoro3DTest, ScalingAndPerspectiveReachTheFour2DManagersInOrder)
{
    Start();
    ShapeMgr* sprites = nullptr;
    ShapeMgr* primitives = nullptr;
    ShapeMgr* points = nullptr;
    // Each manager is made on the current device; ManagerInitialize fills in the pointer it is
    // given.
    ASSERT_TRUE(ManagerInitialize(sprites, Zoro3D_GetDevice()));
    ASSERT_TRUE(ManagerInitialize(primitives, Zoro3D_GetDevice()));
    ASSERT_TRUE(ManagerInitialize(points, Zoro3D_GetDevice()));
    // Registration takes the address of a manager pointer, so these locals must outlive the
    // broadcasts; TearDown unregisters them.
    CPrimitive2DBaseMgr* spriteGlobal = sprites;
    CPrimitive2DBaseMgr* primitiveGlobal = primitives;
    CPrimitive2DBaseMgr* pointGlobal = points;
    // A registered pointer that is null is skipped, so no line in the output comes from the line
    // module.
    CPrimitive2DBaseMgr* lineGlobal = nullptr; // registered but not made
    Zoro3D_RegisterPrimitive2DManager(Zoro3DModule::Sprite2D, &spriteGlobal);
    Zoro3D_RegisterPrimitive2DManager(Zoro3DModule::Primitive2D, &primitiveGlobal);
    Zoro3D_RegisterPrimitive2DManager(Zoro3DModule::Line2D, &lineGlobal);
    Zoro3D_RegisterPrimitive2DManager(Zoro3DModule::Point2D, &pointGlobal);
    // Each shape attaches itself to the manager passed to it.
    new Shape(sprites, "sprite");
    new Shape(primitives, "prim1");
    new Shape(primitives, "prim2");
    new Shape(points, "point");

    // Discards anything the shapes recorded on construction, so the list holds only the broadcasts
    // below.
    g_broadcasts.clear();
    Zoro3D_SetScaling2D(false, 320.0f, 240.0f, 1.0f);
    Zoro3D_SetPerspective2D(true, 320.0f, 240.0f, 100.0f);
    primitives->SetScissoring(nullptr);
    // Primitive-2D shapes come before the sprite, and the sprite before the point shape; prim1
    // comes before prim2. Scissoring sent to a single manager reaches only that manager's shapes.
    EXPECT_EQ(g_broadcasts,
        (std::vector<std::string> { "prim1 scale 0 320 240 1", "prim2 scale 0 320 240 1", "sprite scale 0 320 240 1",
            "point scale 0 320 240 1", "prim1 perspective 1 100", "prim2 perspective 1 100", "sprite perspective 1 100",
            "point perspective 1 100", "prim1 noclip", "prim2 noclip" }));

    // Finalising releases the shapes, which nobody else holds.
    ManagerFinalize(sprites);
    ManagerFinalize(primitives);
    ManagerFinalize(points);
}

// Shapes see the device's window; setting a null texture through a shape unbinds that stage on the
// device.
TEST_F(Zoro3DTest, DeviceObjectUnbindsAStageForANullTexture)
{
    RecordingDevice* device = Start();
    ASSERT_NE(device, nullptr);
    ShapeMgr* manager = nullptr;
    ASSERT_TRUE(ManagerInitialize(manager, Zoro3D_GetDevice()));
    // The shape reports the window that the device was created with.
    auto* shape = new Shape(manager, "s");
    EXPECT_EQ(shape->GetWindowHandle(), kWindow);
    EXPECT_EQ(shape->SetTexture(2, nullptr), gfx::res::ok);
    EXPECT_EQ(device->calls, (std::vector<DeviceCall> { { "set_texture", 2, 0 } }));
    // The shape is released before its manager is finalised.
    shape->Release();
    ManagerFinalize(manager);
}

// With no device, each call below returns false or returns without touching anything.
TEST_F(Zoro3DTest, EverythingIsSafeWithoutADevice)
{
    EXPECT_EQ(Zoro3D_GetDevice(), nullptr);
    // Refresh and forced reset return without a device to act on.
    Zoro3D_Refresh(nullptr);
    Zoro3D_ResetDevice(true);
    EXPECT_FALSE(Zoro3D_BeginFrame());
    EXPECT_FALSE(Zoro3D_Clear(gfx::clear_target, 0, nullptr));
    EXPECT_FALSE(Zoro3D_LockBackBuffer(nullptr, nullptr, nullptr, nullptr, nullptr));
    Zoro3D_SetRenderState(RS_CULLMODE, 2);
    Zoro3D_SetTexture(0, nullptr);
    Zoro3D_SetScaling2D(false, 0, 0, 1);
    // Fails because Zoro3D_Initialize never ran in this test.
    EXPECT_FALSE(Zoro3D_CreateDevice(kWindow, true)); // never initialised
}

} // namespace
