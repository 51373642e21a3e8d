#pragma once
#include <cstdint>

// The game's own words for the skills: the names shown under the skill ring (by skill id) and
// the labels of the skill entries of the ring table (ring labels 8-26). "" when unknown.
const char* SkillNameText(uint32_t id);
const char* RingLabelText(int32_t label);
