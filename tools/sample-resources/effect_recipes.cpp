/*
 * Gathers every sound-effect recipe into one table, built once from the three families in a fixed
 * order, and looks recipes up by their exact name with a linear search that returns the first
 * match.
 */
#include "tools/sample-resources/effect_recipes.h"

#include <algorithm>

#include "tools/sample-resources/effect_recipe_tables.h"

namespace samples {
namespace {

    const std::vector<EffectRecipe>& recipes()
    {
        // A function-local static is built on the first call, and that first build is thread-safe;
        // the table never changes afterwards, so the spans and pointers handed out stay valid.
        static const std::vector<EffectRecipe> table = [] {
            std::vector<EffectRecipe> all;
            AddFightingRecipes(all);
            AddMagicAndMenuRecipes(all);
            AddConversationCueRecipes(all);
            return all;
        }();
        return table;
    }

} // namespace

std::span<const EffectRecipe> EffectRecipes() { return recipes(); }

const EffectRecipe* FindEffectRecipe(std::string_view name)
{
    const auto& table = recipes();
    auto it = std::find_if(table.begin(), table.end(), [&](const EffectRecipe& r) { return r.name == name; });
    return it == table.end() ? nullptr : &*it;
}

} // namespace samples
