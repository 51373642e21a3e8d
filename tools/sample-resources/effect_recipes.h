#pragma once
#include <span>
#include <string_view>

#include "tools/sample-resources/effect_synth.h"

// Every sound effect the sample set makes, each a recipe named by what it is played for.
namespace samples {

std::span<const EffectRecipe> EffectRecipes();

// Null for a name no recipe has.
const EffectRecipe* FindEffectRecipe(std::string_view name);

} // namespace samples
