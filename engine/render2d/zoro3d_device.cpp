// Zoro3D, device side: library, adapter description, format tables, device creation, present,
// reset inside the loss protocol, and release.
#include "engine/core/log.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_app_link.h"
#include "engine/render2d/zoro3d_formats.h"
#include "engine/render2d/zoro3d_state.h"
#include "engine/render2d/zoro3d_texts.h"
#include "engine/render2d/zoro_device.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"

#include <algorithm>
#include <array>

namespace gfx = plat::gfx;

namespace {

// Must match the value Zoro3D_LoadLibrary passes to create; the built-in entry returns null for
// any other.
constexpr uint32_t kSdkVersion = 32;
// Caps on the enumerated lists; entries past a cap are dropped without a message, and the
// candidate order decides which ones survive.
constexpr size_t kMaxModes = 128;
constexpr size_t kMaxTextureFormats = 128;
constexpr size_t kMaxRenderTargetFormats = 32;
constexpr size_t kMaxDepthFormats = 16;

// Null selects LoadSoftwareLibrary; tests set their own loader here.
Zoro3DLibraryLoader g_loader = nullptr;

// Returns null when the version differs or the platform system cannot be created; otherwise
// ownership of the new object goes to the caller, which is z.direct3d in Zoro3D_LoadLibrary.
ZoroDirect3D* CreateSoftwareDirect3D(uint32_t sdkVersion)
{
    if (sdkVersion != kSdkVersion)
        return nullptr;
    std::unique_ptr<gfx::System> system = gfx::System::create();
    return system ? new ZoroDirect3D(std::move(system)) : nullptr;
}

// A static constant, so the pointer LoadSoftwareLibrary returns stays valid for the whole run and
// Zoro3D_Finalize only drops it.
constexpr Zoro3DLibrary kSoftwareLibrary { CreateSoftwareDirect3D };

const Zoro3DLibrary* LoadSoftwareLibrary() { return &kSoftwareLibrary; }

// Formats tried while enumerating, in this order.
constexpr std::array<uint32_t, 56> kCandidateFormats { zfmt::R5G6B5, zfmt::X1R5G5B5, zfmt::A1R5G5B5, zfmt::A4R4G4B4,
    zfmt::R8G8B8, zfmt::A8R8G8B8, zfmt::X8R8G8B8, zfmt::R3G3B2, zfmt::A8, zfmt::A8R3G3B2, zfmt::X4R4G4B4,
    zfmt::A2B10G10R10, zfmt::A2R10G10B10, zfmt::A16B16G16R16, zfmt::A8P8, zfmt::P8, zfmt::L8, zfmt::L16, zfmt::A8L8,
    zfmt::A4L4, zfmt::V8U8, zfmt::Q8W8V8U8, zfmt::V16U16, zfmt::Q16W16V16U16, zfmt::CxV8U8, zfmt::L6V5U5,
    zfmt::X8L8V8U8, zfmt::A2W10V10U10, zfmt::G8R8_G8B8, zfmt::R8G8_B8G8, zfmt::DXT5, zfmt::DXT4, zfmt::DXT3, zfmt::DXT2,
    zfmt::DXT1, zfmt::UYVY, zfmt::YUY2, zfmt::D16_LOCKABLE, zfmt::D32, zfmt::D15S1, zfmt::D24S8, zfmt::D24X8,
    zfmt::D24X4S4, zfmt::D32F_LOCKABLE, zfmt::D24FS8, zfmt::D16, zfmt::VERTEXDATA, zfmt::INDEX16, zfmt::INDEX32,
    zfmt::R16F, zfmt::G16R16F, zfmt::A16B16G16R16F, zfmt::R32F, zfmt::G32R32F, zfmt::A32B32G32R32F, zfmt::G16R16 };

// The only formats tried as depth-stencil surfaces; kMaxDepthFormats is larger than this list, so
// every supported one is kept.
constexpr std::array<uint32_t, 7> kDepthCandidates { zfmt::D16, zfmt::D32, zfmt::D24S8, zfmt::D24X8, zfmt::D24X4S4,
    zfmt::D24FS8, zfmt::D15S1 };

// One way of creating the device: the device type, the behaviour flags passed to create_device,
// and the log line written when that way succeeds.
struct CreationRow {
    gfx::DeviceType type;
    uint32_t behaviour;
    const char* line;
};
// Tried in order from the start row chosen in Zoro3D_CreateDevice: row 0 is HAL with mixed vertex
// processing, row 1 is HAL with software vertex processing, and row 2 is the reference device with
// software processing.
constexpr std::array<CreationRow, 3> kCreationRows { {
    { gfx::DeviceType::Hal, gfx::create_mixed_vertex_processing | gfx::create_multithreaded,
        "　　　Direct3Dデバイスを [ D3DDEVTYPE_HAL ] [ D3DCREATE_MIXED_VERTEXPROCESSING ] で生成" },
    { gfx::DeviceType::Hal, gfx::create_software_vertex_processing | gfx::create_multithreaded,
        "　　　Direct3Dデバイスを [ D3DDEVTYPE_HAL ] [ D3DCREATE_SOFTWARE_VERTEXPROCESSING ] で生成" },
    { gfx::DeviceType::Ref, gfx::create_software_vertex_processing | gfx::create_multithreaded,
        "　　　Direct3Dデバイスを [ D3DDEVTYPE_REF ] [ D3DCREATE_SOFTWARE_VERTEXPROCESSING ] で生成" },
} };

void Line(const char* text)
{
    LogPrint("%s", text);
    LogNewLine();
}

void ErrorBox(const char* text, const char* caption) { plat::os::message_box(text, caption, plat::os::BoxButtons::Ok); }

// A failed library step: the two red lines and the box.
bool LibraryFailure(const char* redLine, const char* boxFirstLine)
{
    LogPrintRed("%s", redLine);
    LogNewLine();
    LogPrintRed("　　　DirectX9cが正しくインストールされているか確認して下さい");
    LogNewLine();
    std::string text = boxFirstLine;
    text += "\nDirectX9cが正しくインストールされているか\n確認して下さい";
    ErrorBox(text.c_str(), "Zoro3D");
    return false;
}

const char* Mark(uint32_t flag) { return flag ? "○" : "×"; }

// Reduces a masked test to 1 or 0; storing bits & mask straight into a uint8_t field would read 0
// for any mask above bit 7.
uint8_t Bit(uint32_t bits, uint32_t mask) { return (bits & mask) ? 1 : 0; }

// Copies the limits as they are and turns each flag into 1 or 0. It is used both for the adapter
// caps and, after creation, for the device's own caps.
DeviceCaps Digest(const gfx::Caps& c)
{
    DeviceCaps d;
    d.pureDevice = Bit(c.dev_caps, gfx::devcaps_pure_device);
    d.hardwareTransformAndLight = Bit(c.dev_caps, gfx::devcaps_hw_transform_and_light);
    d.hardwareRasterization = Bit(c.dev_caps, gfx::devcaps_hw_rasterization);
    d.deviceType = static_cast<uint32_t>(c.device_type);
    d.anisotropicMinify = Bit(c.texture_filter_caps, gfx::pfiltercaps_min_anisotropic);
    d.anisotropicMagnify = Bit(c.texture_filter_caps, gfx::pfiltercaps_mag_anisotropic);
    d.dithering = Bit(c.raster_caps, gfx::prastercaps_dither);
    d.depthBias = Bit(c.raster_caps, gfx::prastercaps_depth_bias);
    d.wBuffer = Bit(c.raster_caps, gfx::prastercaps_wbuffer);
    d.autoGenerateMipmap = Bit(c.caps2, gfx::caps2_can_auto_gen_mipmap);
    d.cubeMap = Bit(c.texture_caps, gfx::ptexturecaps_cube_map);
    d.mipmap = Bit(c.texture_caps, gfx::ptexturecaps_mip_map);
    d.perspectiveCorrect = Bit(c.texture_caps, gfx::ptexturecaps_perspective);
    d.powerOfTwoOnly = Bit(c.texture_caps, gfx::ptexturecaps_pow2);
    d.squareOnly = Bit(c.texture_caps, gfx::ptexturecaps_square_only);
    d.maxAnisotropy = c.max_anisotropy;
    d.maxTextureWidth = c.max_texture_width;
    d.maxTextureHeight = c.max_texture_height;
    d.maxTextureRepeat = c.max_texture_repeat;
    d.maxTextureAspectRatio = c.max_texture_aspect_ratio;
    d.maxVertexW = c.max_vertex_w;
    d.guardBandLeft = c.guard_band_left;
    d.guardBandTop = c.guard_band_top;
    d.guardBandRight = c.guard_band_right;
    d.guardBandBottom = c.guard_band_bottom;
    d.maxPointSize = c.max_point_size;
    d.maxPrimitiveCount = c.max_primitive_count;
    d.maxVertexIndex = c.max_vertex_index;
    d.maxTextureBlendStages = c.max_texture_blend_stages;
    d.maxSimultaneousTextures = c.max_simultaneous_textures;
    d.maxActiveLights = c.max_active_lights;
    d.vertexShaderVersion = c.vertex_shader_version;
    d.pixelShaderVersion = c.pixel_shader_version;
    d.maxVertexShaderConst = c.max_vertex_shader_const;
    d.dynamicFlowControlDepth = c.vs20_dynamic_flow_control_depth;
    d.staticFlowControlDepth = c.vs20_static_flow_control_depth;
    return d;
}

// The device lines of the caps log that the device's own capabilities are shown with again.
void LogDeviceLimits(const DeviceCaps& c)
{
    LogPrint("　　　最大プリミティブ数 [ %u ]", c.maxPrimitiveCount);
    LogNewLine();
    LogPrint("　　　最大インデックス数 [ %u ]", c.maxVertexIndex);
    LogNewLine();
    LogPrint("　　　最大テクスチャステージ数 [ %u ]", c.maxTextureBlendStages);
    LogNewLine();
    LogPrint("　　　最大マルチテクスチャ数 [ %u ]", c.maxSimultaneousTextures);
    LogNewLine();
}

// Each version prints bits 8-15 as major and bits 0-7 as minor; the high word is not printed. For
// example, 0xFFFE0201 prints as 2.1.
void LogShaderLines(const DeviceCaps& c)
{
    LogPrint("　　　最大頂点シェーダー定数数 [ %u ]", c.maxVertexShaderConst);
    LogNewLine();
    LogPrint(
        "　　　頂点シェーダーバージョン [ %u.%u ]", (c.vertexShaderVersion >> 8) & 0xFF, c.vertexShaderVersion & 0xFF);
    LogNewLine();
    LogPrint(
        "　　　ピクセルシェーダーバージョン[ %u.%u ]", (c.pixelShaderVersion >> 8) & 0xFF, c.pixelShaderVersion & 0xFF);
    LogNewLine();
    LogPrint("　　　動的フロー制御命令のネスティング [ %u ]", c.dynamicFlowControlDepth);
    LogNewLine();
    LogPrint("　　　静的フロー制御命令のネスティング [ %u ]", c.staticFlowControlDepth);
    LogNewLine();
}

// One pass of format enumeration into a list that holds at most `limit` entries.
template <size_t N>
void EnumFormats(const char* title, const std::array<uint32_t, N>& candidates, uint32_t usage, gfx::ResourceType type,
    std::vector<uint32_t>& list, size_t limit)
{
    Zoro3DState& z = Zoro3D();
    // Checks run against adapter 0's HAL, using the 32-bit full-screen mode's format when such a
    // mode was found and the desktop format otherwise. Zoro3D_EnumAdapter therefore sets mode32
    // before it calls this.
    const gfx::Format adapterFormat = z.mode32.format != gfx::Format::Unknown ? z.mode32.format : z.desktop.format;
    LogPrintBlue("%s", title);
    LogNewLine();
    // Cleared first, so running enumeration again replaces the list instead of appending to it.
    list.clear();
    for (uint32_t candidate : candidates) {
        // The size is checked before the candidate, so the list never holds more than limit
        // entries and the earliest candidates win.
        if (list.size() >= limit)
            break;
        if (gfx::failed(z.direct3d->check_device_format(
                0, gfx::DeviceType::Hal, adapterFormat, usage, type, static_cast<gfx::Format>(candidate))))
            continue;
        list.push_back(candidate);
        LogPrint("　　　[ %s ]", Zoro3D_GetFormatName(candidate));
        LogNewLine();
    }
    LogNewLine();
}

// The first candidate present in the list, else 0.
uint32_t FirstIn(std::initializer_list<uint32_t> candidates, const std::vector<uint32_t>& list)
{
    // The order of the candidates is the order of preference. The list only holds formats that
    // passed enumeration, so the result is always a format the adapter accepted, or the none value
    // when no candidate is present.
    for (uint32_t candidate : candidates) {
        if (std::find(list.begin(), list.end(), candidate) != list.end())
            return candidate;
    }
    return zfmt::UNKNOWN;
}

// The full-screen mode's format: the 16-bit mode, or the 32-bit one where no 16-bit mode exists
// (modern displays offer none, and a back buffer of format 0 cannot be made).
uint32_t FullScreenFormat(bool fullScreen32)
{
    const Zoro3DState& z = Zoro3D();
    // If neither mode exists, this returns mode32's Unknown format.
    if (fullScreen32 || z.mode16.format == gfx::Format::Unknown)
        return static_cast<uint32_t>(z.mode32.format);
    return static_cast<uint32_t>(z.mode16.format);
}

void RunLossHooks(bool lost)
{
    // Hooks run in Zoro3DModule order for both the lost and the reset pass; a slot with no hook
    // for the pass is skipped.
    for (const Zoro3DModuleHooks& hooks : Zoro3DHooks()) {
        void (*hook)() = lost ? hooks.onLostDevice : hooks.onResetDevice;
        if (hook)
            hook();
    }
}

} // namespace

Zoro3DState& Zoro3D()
{
    // A function-local static, created on first use, so any module can reach the state before
    // Zoro3D_Initialize runs.
    static Zoro3DState state;
    return state;
}

std::array<Zoro3DModuleHooks, static_cast<size_t>(Zoro3DModule::Count)>& Zoro3DHooks()
{
    // One zero-initialised slot per module; Zoro3DModule::Count is the size and is not itself a
    // slot.
    static std::array<Zoro3DModuleHooks, static_cast<size_t>(Zoro3DModule::Count)> hooks {};
    return hooks;
}

void Zoro3D_RegisterDeviceHooks(Zoro3DModule module, void (*onLostDevice)(), void (*onResetDevice)())
{
    const auto index = static_cast<size_t>(module);
    // An index at or past Count, such as Count itself, is ignored without a message.
    if (index >= Zoro3DHooks().size())
        return;
    Zoro3DHooks()[index].onLostDevice = onLostDevice;
    Zoro3DHooks()[index].onResetDevice = onResetDevice;
}

void Zoro3D_RegisterPrimitive2DManager(Zoro3DModule module, CPrimitive2DBaseMgr** global)
{
    const auto index = static_cast<size_t>(module);
    // Sets only the manager slot and leaves any lost and reset hooks already registered for that
    // module in place.
    if (index < Zoro3DHooks().size())
        Zoro3DHooks()[index].primitive2D = global;
}

void Zoro3D_SetLibraryLoader(Zoro3DLibraryLoader loader) { g_loader = loader; }

bool Zoro3D_Initialize()
{
    LogPrintHeading("Zoro3Dクラスの初期化");
    LogNewLine();
    // Stops at the first failing step. A library failure has already shown its own box, so this
    // box follows it.
    if (!Zoro3D_LoadLibrary() || !Zoro3D_EnumAdapter() || !Zoro3D_LogDeviceCaps()) {
        ErrorBox("アダプターの初期化に失敗", "Zoro3D");
        return false;
    }
    return true;
}

bool Zoro3D_LoadLibrary()
{
    Zoro3DState& z = Zoro3D();
    // The loader is called on every load, so a loader installed after an earlier start takes
    // effect on the next Initialize.
    z.library = (g_loader ? g_loader : LoadSoftwareLibrary)();
    if (!z.library)
        return LibraryFailure("　　　エラー : DLLの読み込みに失敗", "DLLの読み込みに失敗");
    if (!z.library->create)
        return LibraryFailure("　　　エラー : DLLからの関数呼び出しに失敗", "DLLからの関数呼び出しに失敗");
    // reset replaces, and so destroys, any object left over from an earlier load.
    z.direct3d.reset(z.library->create(kSdkVersion));
    if (!z.direct3d)
        return LibraryFailure("　　　エラー : Direct3Dオブジェクトの生成に失敗", "Direct3Dオブジェクトの生成に失敗");
    return true;
}

bool Zoro3D_EnumAdapter()
{
    Zoro3DState& z = Zoro3D();
    // Needs a successful Zoro3D_LoadLibrary; without a device object no section is logged.
    if (!z.direct3d)
        return false;

    LogPrintBlue("アダプター情報");
    LogNewLine();
    gfx::AdapterIdentifier id;
    // A failed identifier query leaves this section empty but does not fail the step.
    if (gfx::succeeded(z.direct3d->get_adapter_identifier(0, 0, &id))) {
        LogPrint("　　　Name [ %s ]", id.description);
        LogNewLine();
        LogPrint("　　　Device [ %s ]", id.device_name);
        LogNewLine();
        LogPrint("　　　Driver [ %s ]", id.driver);
        LogNewLine();
        // Product is the high word of driver_version_high. Version is its low word followed by
        // both words of driver_version_low; for example, high 0x0006000E gives Product 6 and a
        // version starting with 14.
        LogPrint("　　　Product [ %u ]", id.driver_version_high >> 16);
        LogNewLine();
        LogPrint("　　　Version [ %u.%u.%u ]", id.driver_version_high & 0xFFFF, id.driver_version_low >> 16,
            id.driver_version_low & 0xFFFF);
        LogNewLine();
        Line("　Windows Hardware Quality Lab (WHQL) 認証レベル");
        // Level 0 means not certified and 1 means certified without date information; any other
        // level prints bits 16 and up, bits 8-15 and bits 0-7 as three numbers.
        if (id.whql_level == 0) {
            Line("　　　認証されていない。");
        } else if (id.whql_level == 1) {
            Line("　　　WHQL の認証は受けているが、利用できる日付情報はない。");
        } else {
            LogPrint("　　　%u.%u.%u", id.whql_level >> 16, (id.whql_level >> 8) & 0xFF, id.whql_level & 0xFF);
            LogNewLine();
        }
    }
    LogNewLine();

    LogPrintBlue("現在の画面情報");
    LogNewLine();
    // When the query fails, the previous desktop mode stays, and the section is left empty.
    if (gfx::succeeded(z.direct3d->get_adapter_display_mode(0, &z.desktop))) {
        LogPrint("　　　Width [ %u ]", z.desktop.width);
        LogNewLine();
        LogPrint("　　　Height [ %u ]", z.desktop.height);
        LogNewLine();
        LogPrint("　　　RefreshRate [ %u ]", z.desktop.refresh_rate);
        LogNewLine();
        LogPrint("　　　Format [ %s ]", Zoro3D_GetFormatName(static_cast<uint32_t>(z.desktop.format)));
        LogNewLine();
    }
    LogNewLine();

    LogPrintBlue("使用可能な画面モードを列挙");
    LogNewLine();
    z.modes.clear();
    // The 32-bit format is enumerated first, so when the 128-mode cap is reached the 32-bit modes
    // are the ones kept.
    for (gfx::Format format : { gfx::Format::X8R8G8B8, gfx::Format::X1R5G5B5, gfx::Format::R5G6B5 }) {
        const uint32_t count = z.direct3d->get_adapter_mode_count(0, format);
        if (count == 0)
            continue;
        LogPrintBold("　BackBuffer Format [ %s ]", Zoro3D_GetFormatName(static_cast<uint32_t>(format)));
        LogNewLine();
        for (uint32_t i = 0; i < count; ++i) {
            gfx::DisplayMode mode;
            if (gfx::failed(z.direct3d->enum_adapter_modes(0, format, i, &mode)))
                continue;
            // Refresh rates are not told apart: the first one listed for a size stands.
            const bool known = std::any_of(z.modes.begin(), z.modes.end(), [&](const gfx::DisplayMode& m) {
                return m.width == mode.width && m.height == mode.height && m.format == mode.format;
            });
            if (known || z.modes.size() >= kMaxModes)
                continue;
            z.modes.push_back(mode);
            LogPrint("　　　[ %u x %u ] [ %uHz ]", mode.width, mode.height, mode.refresh_rate);
            LogNewLine();
        }
    }
    LogNewLine();

    LogPrintBlue("フルスクリーン用ディスプレイモードの検索");
    LogNewLine();
    int32_t width = 0;
    int32_t height = 0;
    AppGetScreenInfo(&width, &height, nullptr);
    // Both modes are cleared first, so a screen size the adapter lacks leaves the format Unknown.
    // FullScreenFormat and EnumFormats then fall back on that basis.
    z.mode16 = {};
    z.mode32 = {};
    // Only modes of exactly the application's screen size count. Both 16-bit formats fill mode16,
    // and R5G6B5 is enumerated after X1R5G5B5, so R5G6B5 wins when both exist.
    for (const gfx::DisplayMode& mode : z.modes) {
        if (static_cast<int64_t>(mode.width) != width || static_cast<int64_t>(mode.height) != height)
            continue;
        if (mode.format == gfx::Format::X8R8G8B8)
            z.mode32 = mode;
        else if (mode.format == gfx::Format::R5G6B5 || mode.format == gfx::Format::X1R5G5B5)
            z.mode16 = mode;
    }
    LogPrint("　　　16BitColor [ %s ]", Zoro3D_GetFormatName(static_cast<uint32_t>(z.mode16.format)));
    LogNewLine();
    LogPrint("　　　32BitColor [ %s ]", Zoro3D_GetFormatName(static_cast<uint32_t>(z.mode32.format)));
    LogNewLine();
    LogNewLine();

    // Three passes: plain textures with no usage flags, render-target textures from the same
    // candidates, and depth-stencil surfaces from the short depth list. Zoro3D_GetFormat chooses
    // only from these lists.
    EnumFormats("使用可能なテクスチャフォーマットを列挙", kCandidateFormats, 0, gfx::ResourceType::Texture,
        z.textureFormats, kMaxTextureFormats);
    EnumFormats("使用可能なレンダリングターゲットテクスチャフォーマットを列挙", kCandidateFormats,
        gfx::usage_render_target, gfx::ResourceType::Texture, z.renderTargetFormats, kMaxRenderTargetFormats);
    EnumFormats("使用可能な深度バッファフォーマットを列挙", kDepthCandidates, gfx::usage_depth_stencil,
        gfx::ResourceType::Surface, z.depthFormats, kMaxDepthFormats);
    // Succeeds even when individual queries failed; only a missing device object fails the step.
    return true;
}

bool Zoro3D_LogDeviceCaps()
{
    Zoro3DState& z = Zoro3D();
    if (!z.direct3d)
        return false;
    LogPrintBlue("デバイス能力の取得");
    LogNewLine();
    gfx::Caps caps;
    // The adapter-0 HAL caps are digested here, so Zoro3D_GetCaps and the start row in
    // Zoro3D_CreateDevice have values before a device exists. The query's result is not checked.
    z.direct3d->get_device_caps(0, gfx::DeviceType::Hal, &caps);
    z.caps = Digest(caps);
    const DeviceCaps& c = z.caps;

    LogPrintBold("　デバイス能力");
    LogNewLine();
    const std::pair<const char*, uint32_t> device[] = {
        { "ピュアデバイス", c.pureDevice },
        { "ハードウェアＴｎＬ", c.hardwareTransformAndLight },
        { "ハードウェアラスタライズ", c.hardwareRasterization },
        { "縮小異方性フィルタリング", c.anisotropicMinify },
        { "拡大異方性フィルタリング", c.anisotropicMagnify },
        { "ディザリング", c.dithering },
        { "深度バイアス", c.depthBias },
        { "Ｗバッファ", c.wBuffer },
        { "ミップマップ自動生成", c.autoGenerateMipmap },
    };
    for (const auto& [label, flag] : device) {
        LogPrint("　　　[ %s ] %s", Mark(flag), label);
        LogNewLine();
    }
    LogPrintBold("　テクスチャ能力");
    LogNewLine();
    // The last two flags are negated, so ○ means non-power-of-two or non-square textures are
    // allowed, not that the restriction applies.
    const std::pair<const char*, uint32_t> texture[] = {
        { "キューブマップ", c.cubeMap },
        { "ミップマップ", c.mipmap },
        { "パースペクティブコレクト", c.perspectiveCorrect },
        { "２のべき乗以外のテクスチャ", !c.powerOfTwoOnly },
        { "正方形以外のテクスチャ", !c.squareOnly },
    };
    for (const auto& [label, flag] : texture) {
        LogPrint("　　　[ %s ] %s", Mark(flag), label);
        LogNewLine();
    }
    LogPrint("　　　テクスチャ最大横幅 [ %u ]", c.maxTextureWidth);
    LogNewLine();
    LogPrint("　　　テクスチャ最大縦幅 [ %u ]", c.maxTextureHeight);
    LogNewLine();
    LogPrint("　　　テクスチャ最大リピート数 [ %u ]", c.maxTextureRepeat);
    LogNewLine();
    LogPrint("　　　テクスチャ最大アスペクト [ %u ]", c.maxTextureAspectRatio);
    LogNewLine();
    LogPrint("　　　テクスチャ異方性の次数 [ %u ]", c.maxAnisotropy);
    LogNewLine();
    LogPrintBold("　その他");
    LogNewLine();
    // Plain %lf prints six decimals; the guard band and point size lines below use three.
    LogPrint("　　　最大ｗ値 [ %lf ]", static_cast<double>(c.maxVertexW));
    LogNewLine();
    LogPrint("　　　ガードバンド　左 [ %.3lf ]", static_cast<double>(c.guardBandLeft));
    LogNewLine();
    LogPrint("　　　ガードバンド　上 [ %.3lf ]", static_cast<double>(c.guardBandTop));
    LogNewLine();
    LogPrint("　　　ガードバンド　右 [ %.3lf ]", static_cast<double>(c.guardBandRight));
    LogNewLine();
    LogPrint("　　　ガードバンド　下 [ %.3lf ]", static_cast<double>(c.guardBandBottom));
    LogNewLine();
    LogPrint("　　　ポイントサイズ [ %.3lf ]", static_cast<double>(c.maxPointSize));
    LogNewLine();
    // These helpers are shared with Zoro3D_CreateDevice, which prints the same lines again with
    // the device's values.
    LogDeviceLimits(c);
    LogPrint("　　　最大ハードウェアライト数 [ %u ]", c.maxActiveLights);
    LogNewLine();
    LogShaderLines(c);
    return true;
}

void Zoro3D_EnableVSync() { Zoro3D().vsync = true; }

gfx::PresentParams Zoro3D_BuildPresentParameters(void* window, bool windowed, bool fullScreen32)
{
    (void)window; // the presenter draws into the window system's own window
    const Zoro3DState& z = Zoro3D();
    int32_t width = 0;
    int32_t height = 0;
    AppGetScreenInfo(&width, &height, nullptr);
    gfx::PresentParams p;
    // Negative screen sizes from the application are clamped to 0.
    p.back_buffer_width = static_cast<uint32_t>(std::max(width, 0));
    p.back_buffer_height = static_cast<uint32_t>(std::max(height, 0));
    // Windowed mode uses the desktop format; full screen uses the mode chosen by FullScreenFormat.
    p.back_buffer_format = windowed ? z.desktop.format : static_cast<gfx::Format>(FullScreenFormat(fullScreen32));
    p.back_buffer_count = 1;
    p.multi_sample_type = gfx::MultiSample::None;
    p.multi_sample_quality = 0;
    p.swap_effect = gfx::SwapEffect::Discard;
    p.window = plat::window::native_handle();
    p.windowed = windowed;
    p.enable_auto_depth_stencil = false;
    // Makes the back buffer lockable, so that Zoro3D_LockBackBuffer can lock it.
    p.flags = gfx::present_flag_lockable_back_buffer;
    p.full_screen_refresh_rate = 0;
    // vsync is read only here, so Zoro3D_EnableVSync must come before Zoro3D_CreateDevice (and
    // before any later call to this function) to have an effect.
    p.presentation_interval = z.vsync ? gfx::present_interval_one : gfx::present_interval_immediate;
    return p;
}

bool Zoro3D_CreateDevice(void* window, bool windowed)
{
    Zoro3DState& z = Zoro3D();
    LogPrintHeading("Zoro3Dクラスの起動");
    if (!z.direct3d)
        return false;

    // Uses the adapter digest from Zoro3D_LogDeviceCaps, so Zoro3D_Initialize must have run.
    // Without hardware rasterization, only row 2 (the reference device) is tried. With hardware
    // TnL, creation starts at row 0, and without it at row 1; each failure falls through to the
    // next row.
    const size_t startRow = !z.caps.hardwareRasterization ? 2 : (z.caps.hardwareTransformAndLight ? 0 : 1);
    // Both sets are kept for Zoro3D_ResetDevice. The full-screen set is built with fullScreen32
    // false, so it prefers the 16-bit mode.
    z.windowedParams = Zoro3D_BuildPresentParameters(window, true, false);
    z.fullScreenParams = Zoro3D_BuildPresentParameters(window, false, false);
    gfx::PresentParams params = windowed ? z.windowedParams : z.fullScreenParams;

    LogPrintBold("　Direct3Dデバイスの生成");
    LogNewLine();
    // Holds the last attempt's result, which the error line reports when every row fails.
    uint32_t result = gfx::res::fail;
    for (size_t row = startRow; row < kCreationRows.size(); ++row) {
        result = z.direct3d->create_device(
            0, kCreationRows[row].type, window, kCreationRows[row].behaviour, &params, &z.device);
        // An attempt counts only when it reports success and also yields a device; otherwise the
        // pointer is cleared before the next row.
        if (gfx::succeeded(result) && z.device) {
            z.currentCamera = -1;
            Line(kCreationRows[row].line);
            break;
        }
        z.device = nullptr;
    }
    if (!z.device) {
        LogPrintRed("　　　エラー：デバイスの作成に失敗 [ %s ]", Zoro3D_GetError(result));
        LogNewLine();
        LogPrintRed(
            "　　　　　　：DirectX側のエラーで無い場合は他のソフトがビデオカードを占有してる可能性があります。");
        LogNewLine();
        return false;
    }

    // The available texture memory is in bytes; shifting by 20 gives whole megabytes, rounded
    // down.
    LogPrintBold("　推定残テクスチャメモリ容量 <%dMB>", static_cast<int>(z.device->get_available_texture_mem() >> 20));
    LogNewLine();
    // The reference taken here is released again by Zoro3D_ResetDevice and Zoro3D_Finalize.
    z.device->get_render_target(0, &z.backBuffer);
    // States are initialised before they are restored, so the new device receives the initial
    // values.
    Zoro3D_InitStates();
    Zoro3D_RestoreStates();

    gfx::Caps caps;
    // The device's own caps replace the adapter digest only when the query succeeds; otherwise the
    // adapter values stay.
    if (gfx::succeeded(z.device->get_device_caps(&caps)))
        z.caps = Digest(caps);
    LogPrintBold("　現在のデバイス情報を取得");
    LogNewLine();
    LogDeviceLimits(z.caps);
    LogShaderLines(z.caps);
    LogNewLine();
    return true;
}

ZoroDevice* Zoro3D_GetDevice() { return Zoro3D().device; }

void Zoro3D_GetCaps(DeviceCaps* caps)
{
    if (caps)
        *caps = Zoro3D().caps;
}

uint32_t Zoro3D_GetFormat(TextureFormatKind kind, uint32_t given)
{
    const Zoro3DState& z = Zoro3D();
    switch (kind) {
    case FormatKind::Given:
        return given;
    case FormatKind::Depth16:
        // Each list is in order of preference and is searched in the enumerated depth formats; for
        // example, when only D15S1 passed enumeration, Depth16 returns D15S1.
        return FirstIn({ zfmt::D16_LOCKABLE, zfmt::D16, zfmt::D15S1 }, z.depthFormats);
    case FormatKind::Depth32:
        return FirstIn({ zfmt::D32, zfmt::D24S8, zfmt::D24X8, zfmt::D24X4S4, zfmt::D24FS8 }, z.depthFormats);
    case FormatKind::DepthStencil:
        return FirstIn({ zfmt::D24S8, zfmt::D24X4S4, zfmt::D24FS8, zfmt::D15S1 }, z.depthFormats);
    case FormatKind::Dxt1:
        return FirstIn({ zfmt::DXT1 }, z.textureFormats);
    case FormatKind::Dxt3:
        return FirstIn({ zfmt::DXT3, zfmt::DXT1 }, z.textureFormats);
    case FormatKind::Dxt5:
        return FirstIn({ zfmt::DXT5, zfmt::DXT3, zfmt::DXT1 }, z.textureFormats);
    // The windowed flag is read at call time, so the answer follows the application's current mode
    // rather than the mode at creation.
    case FormatKind::Display: {
        uint8_t windowed = 0;
        AppGetScreenInfo(nullptr, nullptr, &windowed);
        return windowed ? static_cast<uint32_t>(z.desktop.format) : FullScreenFormat(false);
    }
    case FormatKind::RenderTarget16:
        return FirstIn({ zfmt::A4R4G4B4, zfmt::A1R5G5B5, zfmt::X1R5G5B5 }, z.renderTargetFormats);
    case FormatKind::RenderTarget32:
        return FirstIn({ zfmt::A8R8G8B8, zfmt::X8R8G8B8 }, z.renderTargetFormats);
    case FormatKind::Color32Alpha:
        return FirstIn({ zfmt::A8R8G8B8 }, z.textureFormats);
    case FormatKind::Color16Alpha:
        return FirstIn({ zfmt::A4R4G4B4, zfmt::A1R5G5B5, zfmt::A8R3G3B2 }, z.textureFormats);
    case FormatKind::AlphaUncompressedFirst:
    case FormatKind::AlphaCompressedFirst: {
        // The composite kinds try other kinds through a call back into this function. None of the
        // listed kinds is composite, so the recursion is one level deep. Each inner kind keeps its
        // own fallbacks: with only DXT1 supported, AlphaCompressedFirst returns DXT1 through Dxt5
        // before Color32Alpha is tried.
        static constexpr std::array<TextureFormatKind, 4> kUncompressedFirst { FormatKind::Color32Alpha,
            FormatKind::Color16Alpha, FormatKind::Dxt5, FormatKind::Dxt3 };
        static constexpr std::array<TextureFormatKind, 4> kCompressedFirst { FormatKind::Dxt5, FormatKind::Dxt3,
            FormatKind::Color32Alpha, FormatKind::Color16Alpha };
        for (TextureFormatKind k : kind == FormatKind::AlphaUncompressedFirst ? kUncompressedFirst : kCompressedFirst) {
            if (const uint32_t format = Zoro3D_GetFormat(k, given))
                return format;
        }
        return zfmt::UNKNOWN;
    }
    default:
        return zfmt::UNKNOWN;
    }
}

bool Zoro3D_IsSoftwareVertexProcessing(uint16_t major, uint16_t minor)
{
    const DeviceCaps& c = Zoro3D().caps;
    // Builds a version in the same packed form as the caps. For example, (2, 0) gives 0xFFFE0200,
    // which is above a device's 0xFFFE0101, so software processing is chosen. Without hardware TnL
    // the answer is always true.
    const uint32_t version = 0xFFFE0000u | (static_cast<uint32_t>(major) << 8) | minor;
    return !c.hardwareTransformAndLight || version > c.vertexShaderVersion;
}

void Zoro3D_SetVertexProcessing(uint16_t major, uint16_t minor)
{
    // Does nothing before a device exists.
    if (ZoroDevice* device = Zoro3D().device)
        device->set_software_vertex_processing(Zoro3D_IsSoftwareVertexProcessing(major, minor));
}

void Zoro3D_Refresh(void* window)
{
    ZoroDevice* device = Zoro3D().device;
    if (!device)
        return;
    const uint32_t result = device->present(nullptr, nullptr, window, nullptr);
    // A driver internal error ends the application through the frame's exit request. A lost device
    // is polled: while it is still lost, the frame sleeps 10 ms; once it can be reset, a reset
    // without force runs, and that reset checks the level again itself.
    if (result == gfx::res::driver_internal_error) {
        FrameRequestExit();
    } else if (result == gfx::res::device_lost) {
        const uint32_t level = device->test_cooperative_level();
        if (level == gfx::res::device_lost)
            plat::clock::sleep_ms(10);
        else if (level == gfx::res::device_not_reset)
            Zoro3D_ResetDevice(false);
    }
}

void Zoro3D_ResetDevice(bool force)
{
    Zoro3DState& z = Zoro3D();
    if (!z.device)
        return;
    // Without force, a device that reports ok is left alone; a forced reset always runs.
    if (!force && z.device->test_cooperative_level() == gfx::res::ok)
        return;

    int32_t width = 0;
    int32_t height = 0;
    uint8_t windowed = 0;
    AppGetScreenInfo(&width, &height, &windowed);
    // Both stored sets take the current screen size, so a later switch between windowed and full
    // screen uses it as well.
    for (gfx::PresentParams* p : { &z.windowedParams, &z.fullScreenParams }) {
        p->back_buffer_width = static_cast<uint32_t>(std::max(width, 0));
        p->back_buffer_height = static_cast<uint32_t>(std::max(height, 0));
    }
    gfx::PresentParams params = windowed ? z.windowedParams : z.fullScreenParams;

    // The back buffer is unlocked first, and the modules' lost hooks run while the old back buffer
    // is still held. The reset hooks run only after the new render target has been fetched.
    if (z.backBufferLocked)
        Zoro3D_UnlockBackBuffer();
    RunLossHooks(true);
    if (z.backBuffer) {
        z.backBuffer->release();
        z.backBuffer = nullptr;
    }
    // Whether the reset succeeds or fails, the same steps follow: fetching the render target, the
    // reset hooks, the state restore and the camera.
    if (gfx::failed(z.device->reset(&params))) {
        // The reset is tried again every frame while the device stays unreset: one box is enough.
        if (!z.resetFailureShown)
            ErrorBox("デバイスの復帰に失敗", "ERROR");
        z.resetFailureShown = true;
    } else {
        z.resetFailureShown = false;
    }
    z.device->get_render_target(0, &z.backBuffer);
    RunLossHooks(false);
    Zoro3D_RestoreStates();
    // The camera callback runs only when it has been installed and a camera is current, because
    // the view and projection do not survive the reset.
    if (z.currentCamera != -1 && z.cameraApply)
        z.cameraApply(z.currentCamera);
}

void Zoro3D_SetCameraApply(void (*apply)(int32_t slot)) { Zoro3D().cameraApply = apply; }
int32_t Zoro3D_GetCurrentCamera() { return Zoro3D().currentCamera; }
void Zoro3D_SetCurrentCamera(int32_t slot) { Zoro3D().currentCamera = slot; }

// Releases in dependency order: lock, back buffer, device, device object, library. Each step is
// guarded, so a second call logs only the heading. The library pointer is only dropped. The scene
// count and the reset-failure flag are cleared so that a later start begins from scratch.
void Zoro3D_Finalize()
{
    Zoro3DState& z = Zoro3D();
    LogPrintHeading("Zoro3Dクラスの解放");
    LogNewLine();
    if (z.backBufferLocked)
        Zoro3D_UnlockBackBuffer();
    if (z.backBuffer) {
        z.backBuffer->release();
        z.backBuffer = nullptr;
    }
    if (z.device) {
        z.device->release();
        z.device = nullptr;
        Line("Direct3Dデバイスを解放");
    }
    if (z.direct3d) {
        z.direct3d.reset();
        Line("Direct3Dオブジェクトを解放");
    }
    if (z.library) {
        z.library = nullptr;
        Line("DLLを解放");
    }
    LogNewLine();
    z.sceneCount = 0;
    z.resetFailureShown = false;
}
