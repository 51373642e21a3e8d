#pragma once
#include <cstdint>
#include <vector>

// The names of the skills a character can learn, built when the game data is loaded.
struct SkillName {
    uint32_t id = 0;
    char name[36] = {};
};
extern std::vector<SkillName> SkillNames;

void BuildSkillNames();
void ClearSkillNames();
// Null when no record has the id.
const SkillName* FindSkillName(uint32_t id);
// Whether a character can have learned the skill, whether or not the names are built yet.
bool IsKnownSkill(int32_t id);
