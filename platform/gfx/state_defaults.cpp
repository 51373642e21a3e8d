/*
 * Builds the initial values of render, texture stage and sampler states, and answers whether a
 * state number is one of the known ones. Render states come from a sorted table of number/value
 * pairs, which both the membership test and the array initialiser walk. Stage and sampler defaults
 * are written field by field over a zeroed array.
 */
#include "platform/gfx/state_defaults.h"

#include <utility>

namespace plat::gfx::defaults {

namespace {
    constexpr uint32_t f_one = 0x3F800000; // 1.0f
    constexpr uint32_t f_sixty_four = 0x42800000; // 64.0f

    // Every render state number with its initial value (zero unless listed otherwise).
    constexpr std::pair<uint32_t, uint32_t> kRenderStates[] = {
        { 7, zb_false },
        { 8, fill_solid },
        { 9, shade_gouraud },
        { 14, 1 },
        { 15, 0 },
        { 16, 1 },
        { 19, blend_one },
        { 20, blend_zero },
        { 22, cull_ccw },
        { 23, cmp_less_equal },
        { 24, 0 },
        { 25, cmp_always },
        { 26, 0 },
        { 27, 0 },
        { 28, 0 },
        { 29, 0 },
        { 34, 0 },
        { 35, 0 },
        { 36, 0 },
        { 37, f_one },
        { 38, f_one },
        { 48, 0 },
        { 52, 0 },
        { 53, 1 },
        { 54, 1 },
        { 55, 1 },
        { 56, cmp_always },
        { 57, 0 },
        { 58, 0xFFFFFFFF },
        { 59, 0xFFFFFFFF },
        { 60, 0xFFFFFFFF },
        { 128, 0 },
        { 129, 0 },
        { 130, 0 },
        { 131, 0 },
        { 132, 0 },
        { 133, 0 },
        { 134, 0 },
        { 135, 0 },
        { 136, 1 },
        { 137, 1 },
        { 139, 0 },
        { 140, 0 },
        { 141, 1 },
        { 142, 1 },
        { 143, 0 },
        { 145, 1 },
        { 146, 2 },
        { 147, 0 },
        { 148, 0 },
        { 151, 0 },
        { 152, 0 },
        { 154, f_one },
        { 155, f_one },
        { 156, 0 },
        { 157, 0 },
        { 158, f_one },
        { 159, 0 },
        { 160, 0 },
        { 161, 1 },
        { 162, 0xFFFFFFFF },
        { 163, 0 },
        { 165, 0 },
        { 166, f_sixty_four },
        { 167, 0 },
        { 168, 0xF },
        { 170, 0 },
        { 171, blend_op_add },
        { 172, 3 },
        { 173, 1 },
        { 174, 0 },
        { 175, 0 },
        { 176, 0 },
        { 178, f_one },
        { 179, f_one },
        { 180, 0 },
        { 181, 0 },
        { 182, f_one },
        { 183, 0 },
        { 184, 0 },
        { 185, 0 },
        { 186, 1 },
        { 187, 1 },
        { 188, 1 },
        { 189, cmp_always },
        { 190, 0xF },
        { 191, 0xF },
        { 192, 0xF },
        { 193, 0xFFFFFFFF },
        { 194, 0 },
        { 195, 0 },
        { 198, 0 },
        { 199, 0 },
        { 200, 0 },
        { 201, 0 },
        { 202, 0 },
        { 203, 0 },
        { 204, 0 },
        { 205, 0 },
        { 206, 0 },
        { 207, blend_one },
        { 208, blend_zero },
        { 209, blend_op_add },
    };
    // Only the entry count is checked, so an added or removed pair must update it, while a
    // repeated number would still pass.
    static_assert(std::size(kRenderStates) == 103);

    // Texture stage state numbers treated as valid; unlike render states, they carry no default
    // values here.
    constexpr uint32_t kStageStates[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 23, 24, 26, 27, 28, 32 };
} // namespace

// A linear search of the table, so a state is recognised only if listed. That is why many entries
// whose default is zero still appear explicitly.
bool is_render_state(uint32_t state)
{
    for (const auto& [number, value] : kRenderStates)
        if (number == state)
            return true;
    return false;
}

bool is_texture_stage_state(uint32_t state)
{
    for (uint32_t s : kStageStates)
        if (s == state)
            return true;
    return false;
}

// Sampler state numbers form one contiguous range, so a bounds check replaces a table.
bool is_sampler_state(uint32_t state) { return state >= 1 && state <= 13; }

// Each table number is used directly as an index, so every listed number must be below
// render_state_count.
void render_states(std::array<uint32_t, render_state_count>& states, bool depth_enabled)
{
    // Zeroing first gives every unlisted slot the value zero.
    states.fill(0);
    for (const auto& [number, value] : kRenderStates)
        states[number] = value;
    // Written after the loop so the caller's depth choice overrides whatever the table holds for
    // that slot.
    states[uint32_t(RenderState::ZEnable)] = depth_enabled ? zb_true : zb_false;
}

// Stage 0 defaults to texture colour modulated by the current colour, with texture alpha passed
// through. Every later stage starts disabled for both colour and alpha.
void stage_states(uint32_t stage, std::array<uint32_t, texture_stage_state_count>& s)
{
    s.fill(0);
    s[uint32_t(TextureStageState::ColorOp)] = stage == 0 ? top_modulate : top_disable;
    s[uint32_t(TextureStageState::ColorArg1)] = ta_texture;
    s[uint32_t(TextureStageState::ColorArg2)] = ta_current;
    s[uint32_t(TextureStageState::AlphaOp)] = stage == 0 ? top_select_arg1 : top_disable;
    s[uint32_t(TextureStageState::AlphaArg1)] = ta_texture;
    s[uint32_t(TextureStageState::AlphaArg2)] = ta_current;
    // Stage n reads texture coordinate set n unless changed.
    s[uint32_t(TextureStageState::TexCoordIndex)] = stage;
    s[uint32_t(TextureStageState::ColorArg0)] = ta_current;
    s[uint32_t(TextureStageState::AlphaArg0)] = ta_current;
    s[uint32_t(TextureStageState::ResultArg)] = ta_current;
}

// Defaults are wrap addressing on all three axes, point sampling for magnification and
// minification, no mipmap filtering, and anisotropy 1.
void sampler_states(std::array<uint32_t, sampler_state_count>& s)
{
    s.fill(0);
    s[uint32_t(SamplerState::AddressU)] = taddress_wrap;
    s[uint32_t(SamplerState::AddressV)] = taddress_wrap;
    s[uint32_t(SamplerState::AddressW)] = taddress_wrap;
    s[uint32_t(SamplerState::MagFilter)] = texf_point;
    s[uint32_t(SamplerState::MinFilter)] = texf_point;
    s[uint32_t(SamplerState::MipFilter)] = texf_none;
    s[uint32_t(SamplerState::MaxAnisotropy)] = 1;
}

} // namespace plat::gfx::defaults
