/*
 * Defines the numbers and records shared by the adapter, the device and their callers. These are a
 * 32-bit Result whose top bit marks failure, enums for formats, pools, resource and primitive
 * types and render, texture-stage and sampler states, and value sets and single-bit masks for
 * usage, locking, creation, clearing, vertex layouts and capabilities. Only failed and succeeded
 * hold any code. The records carry default member values, so a value-initialised one is a usable
 * start, e.g. an identity Matrix or a Viewport spanning depth 0 to 1. The three state counts size
 * the per-state arrays declared in state_defaults.h.
 */
#pragma once
#include <cstdint>

// Numbers, flags and records of the drawing device. The numeric values are the ones the
// engine was written against: they reach log texts, the error-text table and stored material
// state blocks, so they must not change.
struct SDL_Window; // the real window, from plat::window::native_handle()

namespace plat::gfx {

// ---- Result codes -------------------------------------------------------------------------
using Result = uint32_t;
namespace res {
    inline constexpr Result ok = 0x00000000;
    inline constexpr Result wrong_texture_format = 0x88760818;
    inline constexpr Result unsupported_color_operation = 0x88760819;
    inline constexpr Result unsupported_color_arg = 0x8876081A;
    inline constexpr Result unsupported_alpha_operation = 0x8876081B;
    inline constexpr Result unsupported_alpha_arg = 0x8876081C;
    inline constexpr Result too_many_operations = 0x8876081D;
    inline constexpr Result conflicting_texture_filter = 0x8876081E;
    inline constexpr Result unsupported_factor_value = 0x8876081F;
    inline constexpr Result conflicting_render_state = 0x88760821;
    inline constexpr Result unsupported_texture_filter = 0x88760822;
    inline constexpr Result conflicting_texture_palette = 0x88760826;
    inline constexpr Result driver_internal_error = 0x88760827;
    inline constexpr Result not_found = 0x88760866;
    inline constexpr Result more_data = 0x88760867;
    inline constexpr Result device_lost = 0x88760868;
    inline constexpr Result device_not_reset = 0x88760869;
    inline constexpr Result not_available = 0x8876086A;
    inline constexpr Result invalid_device = 0x8876086B;
    inline constexpr Result invalid_call = 0x8876086C;
    inline constexpr Result out_of_video_memory = 0x8876017C;
    inline constexpr Result invalid_data = 0x88760B59; // image data that cannot be decoded
    inline constexpr Result fail = 0x80004005;
    inline constexpr Result out_of_memory = 0x8007000E;
    inline constexpr Result invalid_arg = 0x80070057;
} // namespace res

// Only bit 31 is tested, so every code listed above except ok is a failure, while a non-zero value
// with bit 31 clear still counts as success. For example, invalid_call is 0x8876086C, which has
// bit 31 set.
inline constexpr bool failed(Result r) { return (r & 0x80000000u) != 0; }
inline constexpr bool succeeded(Result r) { return !failed(r); }

// ---- Formats ------------------------------------------------------------------------------
enum class Format : uint32_t {
    // Unknown is the default of every Format field in the records below; the test fixture also
    // passes it as the depth format when it asks for no depth buffer.
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    D16Lockable = 70,
    D32 = 71,
    D15S1 = 73,
    D24S8 = 75,
    // D24X8 is the only depth format System::check_device_format accepts for a depth-stencil
    // surface.
    D24X8 = 77,
    D24X4S4 = 79,
    D16 = 80,
    // check_device_format accepts VertexData for vertex buffers and Index16 for index buffers;
    // BufferDesc starts at VertexData.
    VertexData = 100,
    Index16 = 101,
    Index32 = 102,
};

// Default is 0, so SurfaceDesc and BufferDesc start in it.
enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMem = 2, Scratch = 3 };

// Only Surface, Texture, VertexBuffer and IndexBuffer can pass check_device_format; the other
// three always get not_available.
enum class ResourceType : uint32_t {
    Surface = 1,
    Volume = 2,
    Texture = 3,
    VolumeTexture = 4,
    CubeTexture = 5,
    VertexBuffer = 6,
    IndexBuffer = 7,
};

// create_device refuses Sw with invalid_call and builds a Device for Hal or Ref.
enum class DeviceType : uint32_t { Hal = 1, Ref = 2, Sw = 3 };

// Usage bits.
inline constexpr uint32_t usage_render_target = 0x1;
inline constexpr uint32_t usage_depth_stencil = 0x2;
inline constexpr uint32_t usage_write_only = 0x8;
// check_device_format treats this bit as unknown, so any usage that includes it is answered
// not_available.
inline constexpr uint32_t usage_software_processing = 0x10;
inline constexpr uint32_t usage_dynamic = 0x200;

// Lock flags.
inline constexpr uint32_t lock_read_only = 0x10;
// Each lock flag is a single bit, so the flags combine by OR, e.g. lock_discard | lock_no_sys_lock
// = 0x2800.
inline constexpr uint32_t lock_no_sys_lock = 0x800;
inline constexpr uint32_t lock_no_overwrite = 0x1000;
inline constexpr uint32_t lock_discard = 0x2000;
inline constexpr uint32_t lock_no_dirty_update = 0x8000;

// Device creation behaviour bits.
inline constexpr uint32_t create_multithreaded = 0x4;
inline constexpr uint32_t create_pure_device = 0x10;
inline constexpr uint32_t create_software_vertex_processing = 0x20;
inline constexpr uint32_t create_hardware_vertex_processing = 0x40;
// create_device passes these bits into CreationParams without looking at them; the test fixture
// uses the mixed bit.
inline constexpr uint32_t create_mixed_vertex_processing = 0x80;

// Clear flags.
inline constexpr uint32_t clear_target = 0x1;
inline constexpr uint32_t clear_zbuffer = 0x2;
inline constexpr uint32_t clear_stencil = 0x4;

// Presentation.
inline constexpr uint32_t present_interval_default = 0x0;
inline constexpr uint32_t present_interval_one = 0x1;
// Immediate sits in bit 31, apart from the small counts; default is 0, so a value-initialised
// PresentParams asks for the default interval.
inline constexpr uint32_t present_interval_immediate = 0x80000000;
// Goes in PresentParams::flags; the test fixture sets it and then reads and fills back-buffer
// pixels directly.
inline constexpr uint32_t present_flag_lockable_back_buffer = 0x1;
enum class SwapEffect : uint32_t { Discard = 1, Flip = 2, Copy = 3 };
enum class MultiSample : uint32_t { None = 0 };
inline constexpr uint32_t back_buffer_type_mono = 0;

// No type has the value 0. In the fixture's quad, a fan of 4 vertices is drawn as 2 primitives.
enum class PrimitiveType : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// Flexible vertex format bits.
inline constexpr uint32_t fvf_position_mask = 0x400E;
inline constexpr uint32_t fvf_xyz = 0x002;
inline constexpr uint32_t fvf_xyzrhw = 0x004;
inline constexpr uint32_t fvf_xyzb1 = 0x006;
inline constexpr uint32_t fvf_xyzb2 = 0x008;
inline constexpr uint32_t fvf_xyzb3 = 0x00A;
inline constexpr uint32_t fvf_xyzb4 = 0x00C;
inline constexpr uint32_t fvf_xyzb5 = 0x00E;
// xyzw is the xyz value plus the extra mask bit 0x4000.
inline constexpr uint32_t fvf_xyzw = 0x4002;
inline constexpr uint32_t fvf_normal = 0x010;
inline constexpr uint32_t fvf_psize = 0x020;
// These are independent bits. The fixture's vertex is xyzrhw | diffuse | tex1 = 0x004 | 0x040 |
// 0x100 = 0x144.
inline constexpr uint32_t fvf_diffuse = 0x040;
inline constexpr uint32_t fvf_specular = 0x080;
inline constexpr uint32_t fvf_texcount_mask = 0xF00;
// The number of texture sets is (fvf & fvf_texcount_mask) >> fvf_texcount_shift, so fvf_tex2 0x200
// gives 2.
inline constexpr uint32_t fvf_texcount_shift = 8;
inline constexpr uint32_t fvf_tex1 = 0x100;
inline constexpr uint32_t fvf_tex2 = 0x200;
inline constexpr uint32_t fvf_tex3 = 0x300;
inline constexpr uint32_t fvf_tex4 = 0x400;
inline constexpr uint32_t fvf_lastbeta_ubyte4 = 0x1000;
inline constexpr uint32_t fvf_lastbeta_color = 0x8000;

// ---- Vertex declarations --------------------------------------------------------------------

// One element of a vertex declaration: where a value sits in a vertex of stream `stream`, how it
// is stored and what it means to a vertex program. A list ends with decl_end.
struct VertexElement {
    uint16_t stream = 0;
    uint16_t offset = 0;
    // type takes a decl_type value, method a decl_method_default value, and usage and usage_index
    // a decl_usage value and its index.
    uint8_t type = 0;
    uint8_t method = 0;
    uint8_t usage = 0;
    uint8_t usage_index = 0;
};

namespace decl_type {
    // The types run from 0 to 17 in steps of one; unused, 17, is the type that decl_end carries.
    inline constexpr uint8_t float1 = 0, float2 = 1, float3 = 2, float4 = 3, d3dcolor = 4, ubyte4 = 5, short2 = 6,
                             short4 = 7, ubyte4n = 8, short2n = 9, short4n = 10, ushort2n = 11, ushort4n = 12,
                             udec3 = 13, dec3n = 14, float16_2 = 15, float16_4 = 16, unused = 17;
} // namespace decl_type

namespace decl_usage {
    inline constexpr uint8_t position = 0, blend_weight = 1, blend_indices = 2, normal = 3, psize = 4, texcoord = 5,
                             tangent = 6, binormal = 7, tess_factor = 8, position_t = 9, color = 10, fog = 11,
                             depth = 12, sample = 13;
} // namespace decl_usage

inline constexpr uint8_t decl_method_default = 0;
// The stream number 0xFF with type unused marks the end of an element list.
inline constexpr VertexElement decl_end { 0xFF, 0, decl_type::unused, 0, 0, 0 };

// ---- Render states ------------------------------------------------------------------------
enum class RenderState : uint32_t {
    // The values are sparse, from 7 to 209; numbers between them name no state.
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    LastPixel = 16,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    FogColor = 34,
    FogTableMode = 35,
    FogStart = 36,
    FogEnd = 37,
    FogDensity = 38,
    RangeFogEnable = 48,
    StencilEnable = 52,
    StencilFail = 53,
    StencilZFail = 54,
    StencilPass = 55,
    StencilFunc = 56,
    StencilRef = 57,
    StencilMask = 58,
    StencilWriteMask = 59,
    TextureFactor = 60,
    Wrap0 = 128,
    Clipping = 136,
    Lighting = 137,
    Ambient = 139,
    FogVertexMode = 140,
    ColorVertex = 141,
    LocalViewer = 142,
    NormalizeNormals = 143,
    DiffuseMaterialSource = 145,
    SpecularMaterialSource = 146,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
    VertexBlend = 151,
    ClipPlaneEnable = 152,
    PointSize = 154,
    PointSizeMin = 155,
    PointSpriteEnable = 156,
    PointScaleEnable = 157,
    PointScaleA = 158,
    PointScaleB = 159,
    PointScaleC = 160,
    MultiSampleAntialias = 161,
    MultiSampleMask = 162,
    PatchEdgeStyle = 163,
    DebugMonitorToken = 165,
    PointSizeMax = 166,
    IndexedVertexBlendEnable = 167,
    ColorWriteEnable = 168,
    TweenFactor = 170,
    BlendOp = 171,
    PositionDegree = 172,
    NormalDegree = 173,
    ScissorTestEnable = 174,
    SlopeScaleDepthBias = 175,
    AntialiasedLineEnable = 176,
    MinTessellationLevel = 178,
    MaxTessellationLevel = 179,
    AdaptiveTessX = 180,
    AdaptiveTessY = 181,
    AdaptiveTessZ = 182,
    AdaptiveTessW = 183,
    EnableAdaptiveTessellation = 184,
    TwoSidedStencilMode = 185,
    CcwStencilFail = 186,
    CcwStencilZFail = 187,
    CcwStencilPass = 188,
    CcwStencilFunc = 189,
    ColorWriteEnable1 = 190,
    ColorWriteEnable2 = 191,
    ColorWriteEnable3 = 192,
    BlendFactor = 193,
    SrgbWriteEnable = 194,
    DepthBias = 195,
    Wrap8 = 198,
    SeparateAlphaBlendEnable = 206,
    SrcBlendAlpha = 207,
    DestBlendAlpha = 208,
    BlendOpAlpha = 209,
};
// This is one more than the largest state, BlendOpAlpha at 209, so an array of this size indexed
// by state value has a slot for every state listed.
inline constexpr uint32_t render_state_count = 210;

enum class TextureStageState : uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    BumpEnvMat00 = 7,
    BumpEnvMat01 = 8,
    BumpEnvMat10 = 9,
    BumpEnvMat11 = 10,
    TexCoordIndex = 11,
    BumpEnvLScale = 22,
    BumpEnvLOffset = 23,
    TextureTransformFlags = 24,
    ColorArg0 = 26,
    AlphaArg0 = 27,
    ResultArg = 28,
    Constant = 32,
};
// This is Constant, 32, plus one, so stage-state values index an array of this size directly.
inline constexpr uint32_t texture_stage_state_count = 33;

enum class SamplerState : uint32_t {
    AddressU = 1,
    AddressV = 2,
    AddressW = 3,
    BorderColor = 4,
    MagFilter = 5,
    MinFilter = 6,
    MipFilter = 7,
    MipMapLodBias = 8,
    MaxMipLevel = 9,
    MaxAnisotropy = 10,
    SrgbTexture = 11,
    ElementIndex = 12,
    DmapOffset = 13,
};
// This is DmapOffset, 13, plus one; slot 0 is never named by a sampler state.
inline constexpr uint32_t sampler_state_count = 14;

// device_caps reports this value, 8, as both the blend-stage limit and the simultaneous-texture
// limit.
inline constexpr uint32_t max_texture_stages = 8;
inline constexpr uint32_t max_texture_coordinate_sets = 8;

// Values of the states above.
inline constexpr uint32_t zb_false = 0, zb_true = 1;
inline constexpr uint32_t fill_point = 1, fill_wireframe = 2, fill_solid = 3;
inline constexpr uint32_t shade_flat = 1, shade_gouraud = 2;
inline constexpr uint32_t cull_none = 1, cull_cw = 2, cull_ccw = 3;
inline constexpr uint32_t fog_none = 0, fog_exp = 1, fog_exp2 = 2, fog_linear = 3;

// The compare functions are numbered 1 to 8, from never to always. The fixture's sprite states
// pair cmp_greater with AlphaRef to mean "alpha > ref".
inline constexpr uint32_t cmp_never = 1, cmp_less = 2, cmp_equal = 3, cmp_less_equal = 4, cmp_greater = 5,
                          cmp_not_equal = 6, cmp_greater_equal = 7, cmp_always = 8;

// The fixture's alpha_blend pairs blend_src_alpha as the source factor with blend_inv_src_alpha as
// the destination factor.
inline constexpr uint32_t blend_zero = 1, blend_one = 2, blend_src_color = 3, blend_inv_src_color = 4,
                          blend_src_alpha = 5, blend_inv_src_alpha = 6, blend_dest_alpha = 7, blend_inv_dest_alpha = 8,
                          blend_dest_color = 9, blend_inv_dest_color = 10, blend_src_alpha_sat = 11,
                          blend_both_src_alpha = 12, blend_both_inv_src_alpha = 13, blend_blend_factor = 14,
                          blend_inv_blend_factor = 15;

inline constexpr uint32_t blend_op_add = 1, blend_op_subtract = 2, blend_op_rev_subtract = 3, blend_op_min = 4,
                          blend_op_max = 5;

// The fixture sets stage 0's AlphaOp to top_modulate with ta_diffuse as the second argument.
inline constexpr uint32_t top_disable = 1, top_select_arg1 = 2, top_select_arg2 = 3, top_modulate = 4,
                          top_modulate2x = 5, top_modulate4x = 6, top_add = 7, top_add_signed = 8, top_add_signed2x = 9,
                          top_subtract = 10, top_add_smooth = 11, top_blend_diffuse_alpha = 12,
                          top_blend_texture_alpha = 13, top_blend_factor_alpha = 14, top_blend_texture_alpha_pm = 15,
                          top_blend_current_alpha = 16;

// The low four bits select the source, and complement and alpha_replicate are modifier bits ORed
// on top, e.g. ta_texture | ta_complement = 0x12.
inline constexpr uint32_t ta_select_mask = 0x0F, ta_diffuse = 0, ta_current = 1, ta_texture = 2, ta_tfactor = 3,
                          ta_specular = 4, ta_temp = 5, ta_constant = 6, ta_complement = 0x10,
                          ta_alpha_replicate = 0x20;

inline constexpr uint32_t taddress_wrap = 1, taddress_mirror = 2, taddress_clamp = 3, taddress_border = 4,
                          taddress_mirror_once = 5;

// device_caps reports only point and linear filters, for minifying and for magnifying, and gives
// max_anisotropy 1.
inline constexpr uint32_t texf_none = 0, texf_point = 1, texf_linear = 2, texf_anisotropic = 3;

// World is 256, not next to View and Projection, so a table indexed by these values needs room
// past 256.
enum class TransformState : uint32_t { View = 2, Projection = 3, World = 256 };

// Capability bits reported in Caps.
inline constexpr uint32_t devcaps_hw_transform_and_light = 0x00010000;
inline constexpr uint32_t devcaps_hw_rasterization = 0x00080000;
inline constexpr uint32_t devcaps_pure_device = 0x00100000;
// device_caps reports perspective | alpha | mip_map = 0x4005 as texture_caps.
inline constexpr uint32_t ptexturecaps_perspective = 0x00000001;
inline constexpr uint32_t ptexturecaps_pow2 = 0x00000002;
inline constexpr uint32_t ptexturecaps_alpha = 0x00000004;
inline constexpr uint32_t ptexturecaps_square_only = 0x00000020;
inline constexpr uint32_t ptexturecaps_cube_map = 0x00000800;
inline constexpr uint32_t ptexturecaps_mip_map = 0x00004000;
// device_caps reports min and mag point and linear, which is 0x03000300.
inline constexpr uint32_t pfiltercaps_min_point = 0x00000100;
inline constexpr uint32_t pfiltercaps_min_linear = 0x00000200;
inline constexpr uint32_t pfiltercaps_min_anisotropic = 0x00000400;
inline constexpr uint32_t pfiltercaps_mag_point = 0x01000000;
inline constexpr uint32_t pfiltercaps_mag_linear = 0x02000000;
inline constexpr uint32_t pfiltercaps_mag_anisotropic = 0x04000000;
inline constexpr uint32_t prastercaps_dither = 0x00000001;
inline constexpr uint32_t prastercaps_wbuffer = 0x00040000;
// Scissor test is the only raster cap that device_caps sets.
inline constexpr uint32_t prastercaps_scissor_test = 0x01000000;
inline constexpr uint32_t prastercaps_depth_bias = 0x04000000;
// device_caps leaves caps2 at 0, so this bit is never reported.
inline constexpr uint32_t caps2_can_auto_gen_mipmap = 0x40000000;

// ---- Records ------------------------------------------------------------------------------

// Integer rectangle, right and bottom exclusive (the shape of a Windows RECT).
struct Rect {
    // The width is right - left, so {0, 0, 16, 16} covers a 16x16 area.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
    int32_t x = 0, y = 0;
};

// Columns [first, end) of one row of texels; every texel of the row outside them is fully
// clear (alpha 0). first == end when the whole row is.
struct RowCover {
    // Example: in an 8-texel row where only columns 2 to 4 have non-zero alpha, first is 2 and end
    // is 5; opaque is true only when all three of those texels have alpha 255.
    int32_t first = 0, end = 0;
    bool opaque = false; // every texel in [first, end) has alpha 255
};

struct Viewport {
    // The default size is 0 by 0, and the depth range is 0 to 1.
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float min_z = 0.0f, max_z = 1.0f;
};

// Row-vector convention: a point p transforms as p * m.
struct Matrix {
    // The default is the identity. Under the row-vector convention, a translation lives in the
    // bottom row, m[3][0..2].
    float m[4][4] = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } };
};

struct DisplayMode {
    // System fills every mode it lists with X8R8G8B8.
    uint32_t width = 0, height = 0, refresh_rate = 0;
    Format format = Format::Unknown;
};

struct AdapterIdentifier {
    // get_adapter_identifier writes these texts with snprintf bounded by the array sizes, so each
    // one ends with a terminator within its array.
    char driver[512] = {};
    char description[512] = {};
    char device_name[32] = {};
    uint32_t driver_version_high = 0; // product and version words
    uint32_t driver_version_low = 0; // sub-version and build words
    uint32_t vendor_id = 0, device_id = 0, sub_sys_id = 0, revision = 0;
    uint32_t whql_level = 0;
};

struct Caps {
    // All fields start at zero, so whatever device_caps does not set reads 0, including
    // adapter_ordinal and both flow-control depths.
    DeviceType device_type = DeviceType::Hal;
    uint32_t adapter_ordinal = 0;
    uint32_t caps2 = 0;
    uint32_t dev_caps = 0;
    uint32_t raster_caps = 0;
    uint32_t texture_caps = 0;
    uint32_t texture_filter_caps = 0;
    uint32_t texture_address_caps = 0;
    uint32_t src_blend_caps = 0;
    uint32_t dest_blend_caps = 0;
    uint32_t alpha_cmp_caps = 0;
    uint32_t z_cmp_caps = 0;
    uint32_t primitive_misc_caps = 0;
    uint32_t max_texture_width = 0, max_texture_height = 0;
    uint32_t max_texture_repeat = 0, max_texture_aspect_ratio = 0;
    uint32_t max_anisotropy = 0;
    float max_vertex_w = 0.0f;
    float guard_band_left = 0.0f, guard_band_top = 0.0f, guard_band_right = 0.0f, guard_band_bottom = 0.0f;
    float max_point_size = 0.0f;
    uint32_t max_primitive_count = 0, max_vertex_index = 0, max_streams = 0, max_stream_stride = 0;
    uint32_t max_texture_blend_stages = 0, max_simultaneous_textures = 0;
    uint32_t max_active_lights = 0;
    uint32_t vertex_shader_version = 0, pixel_shader_version = 0;
    uint32_t max_vertex_shader_const = 0;
    uint32_t vs20_dynamic_flow_control_depth = 0, vs20_static_flow_control_depth = 0;
};

struct PresentParams {
    // The size defaults to 0 by 0, with one back buffer, in a window, and with no depth buffer.
    uint32_t back_buffer_width = 0;
    uint32_t back_buffer_height = 0;
    Format back_buffer_format = Format::Unknown;
    uint32_t back_buffer_count = 1;
    MultiSample multi_sample_type = MultiSample::None;
    uint32_t multi_sample_quality = 0;
    SwapEffect swap_effect = SwapEffect::Discard;
    SDL_Window* window = nullptr; // nullptr to draw headless
    bool windowed = true;
    bool enable_auto_depth_stencil = false;
    Format auto_depth_stencil_format = Format::Unknown;
    uint32_t flags = 0;
    uint32_t full_screen_refresh_rate = 0;
    uint32_t presentation_interval = present_interval_default;
};

struct CreationParams {
    // create_device fills this record from its own arguments in field order before calling
    // Device::initialise.
    uint32_t adapter = 0;
    DeviceType device_type = DeviceType::Hal;
    void* focus_window = nullptr;
    uint32_t behavior_flags = 0;
};

struct SurfaceDesc {
    // The default is a Default-pool surface of unknown format and size 0 by 0.
    Format format = Format::Unknown;
    ResourceType type = ResourceType::Surface;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    MultiSample multi_sample_type = MultiSample::None;
    uint32_t multi_sample_quality = 0;
    uint32_t width = 0, height = 0;
};

struct BufferDesc {
    Format format = Format::VertexData;
    ResourceType type = ResourceType::VertexBuffer;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t size = 0;
    uint32_t fvf = 0; // vertex buffers only
};

struct LockedRect {
    // The test fixture writes row y at bits + y * pitch, copying width * 4 bytes per row.
    int32_t pitch = 0; // bytes per row
    void* bits = nullptr;
};

// Image files the decoders understand (numbering of the engine's file-format values).
enum class ImageFileFormat : uint32_t { Bmp = 0, Jpg = 1, Tga = 2, Png = 3, Dds = 4 };

struct ImageInfo {
    // Depth and mip_levels default to 1, describing a single flat image.
    uint32_t width = 0, height = 0, depth = 1, mip_levels = 1;
    Format format = Format::Unknown; // A8R8G8B8 when the file has alpha, else X8R8G8B8
    ResourceType resource_type = ResourceType::Texture;
    ImageFileFormat file_format = ImageFileFormat::Bmp;
};

// Image filter values for loading an image into a surface.
inline constexpr uint32_t image_filter_none = 1;
inline constexpr uint32_t image_filter_point = 2;
inline constexpr uint32_t image_filter_linear = 3;
inline constexpr uint32_t image_filter_triangle = 4;
inline constexpr uint32_t image_filter_box = 5;

} // namespace plat::gfx
