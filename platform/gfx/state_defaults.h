#pragma once
#include "platform/gfx/types.h"

#include <array>

// The initial value of every render, texture-stage and sampler state, which a new device and a
// reset device start from.
namespace plat::gfx::defaults {

bool is_render_state(uint32_t state);
bool is_texture_stage_state(uint32_t state);
bool is_sampler_state(uint32_t state);

void render_states(std::array<uint32_t, render_state_count>& states, bool depth_enabled);
void stage_states(uint32_t stage, std::array<uint32_t, texture_stage_state_count>& states);
void sampler_states(std::array<uint32_t, sampler_state_count>& states);

} // namespace plat::gfx::defaults
