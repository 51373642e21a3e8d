#pragma once
#include <vector>

#include "tools/sample-resources/effect_synth.h"

// The recipe tables behind effect_recipes.h, one file per family of effects.
namespace samples {

void AddFightingRecipes(std::vector<EffectRecipe>& table);
void AddMagicAndMenuRecipes(std::vector<EffectRecipe>& table);
void AddConversationCueRecipes(std::vector<EffectRecipe>& table);

} // namespace samples
