/*
 * Builds SkillNames from a fixed list of starting skill ids, taking each name from the skill
 * texts, and answers lookups by id against that list.
 */
#include "game/field/records/skill_names.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "game/field/records/skill_texts.h"

std::vector<SkillName> SkillNames;

namespace {

// The starting skills of the seven jobs.
constexpr std::array<uint32_t, 19> kSkillIds
    = { 0, 1, 2, 32, 33, 34, 35, 64, 65, 96, 97, 98, 128, 129, 160, 161, 162, 163, 192 };

} // namespace

void BuildSkillNames()
{
    SkillNames.clear();
    for (const uint32_t id : kSkillIds) {
        SkillName record;
        record.id = id;
        // snprintf cuts a name longer than the 36-byte field and ends it with a zero; an id with
        // no text gives an empty name.
        std::snprintf(record.name, sizeof record.name, "%s", SkillNameText(id));
        SkillNames.push_back(record);
    }
}

void ClearSkillNames() { SkillNames.clear(); }

// The returned pointer points into SkillNames, so a later build or clear leaves it dangling.
const SkillName* FindSkillName(uint32_t id)
{
    for (const SkillName& record : SkillNames) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

bool IsKnownSkill(int32_t id)
{
    // Reads the constant id list, so it can answer before the names are built. The sign test runs
    // before the unsigned cast, so negative ids are refused.
    return id >= 0 && std::find(kSkillIds.begin(), kSkillIds.end(), static_cast<uint32_t>(id)) != kSkillIds.end();
}
