#pragma once
#include <string>
#include <vector>

struct CharStatus;
struct GameObject;

// Brings a character read from a save file (or a peer) to what play can produce, so that nothing
// copied from it into the field later (the selected skill, the ring's pages, equipping from the
// ring, the HUD) meets a value the game's formulas and tables were never made for:
// - indexes into the game's tables (job, look, level, quest states, equipment, party slot, pad,
//   command history position) are clamped into their tables;
// - item and skill ids are those of the item database and the skill table: an unknown id is
//   removed from its list and the entries behind it move up, as play keeps every list packed;
// - the stat-change timers, the ring menu's entry, page and skill fields and the numbers of the
//   stat block and the purse are held to what play sets, so that no sum or product of them wraps;
//   the status points are capped at 9,999 and may stay below zero.
// Fields the game never reads back from a save (position, speed, animation, timers of the live
// object, hit list), or whose value harms nothing (a skill's level, of which only the sign is read;
// the ring's angle, opening time and reserved words), are left as stored. Each change is added to
// notes as "field old -> new".
void RepairCharacter(GameObject& object, CharStatus& status, std::vector<std::string>& notes);
