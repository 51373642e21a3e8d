#pragma once
// A party made in code for scenarios that start in the field, without the front end's scenes.
#include "game/field/records/game_object.h"
#include "game/field/records/stat_block.h"
#include "game/field/stage/map_parts.h"
#include "game/framework/option_file.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

struct PartyMember {
    int32_t job = 0; // 0 sordman .. 6 novice
    int32_t look = 0;
    int32_t level = 0; // 0: as a new character
    std::string name = "Tessa"; // Shift-JIS bytes, at most 20
    std::optional<StatBlock> stats; // the new-character stats unless given
};

struct FieldParty {
    int32_t stage = 1;
    int32_t quest_state = -1; // the stage's quest state for everyone; -1 keeps the table's
    std::vector<PartyMember> members { PartyMember {} }; // slots 0.. in order, at most 4
};

// Makes the members save characters 0.. (skills and starting equipment of their jobs), joins them
// to the party with no player objects yet, and starts scene 9 on the stage from its set-up.
void EnterField(const FieldParty& party);

// For a before_start callback, run in the game's folder: the option switches the game reads as
// it starts (a failed write fails the test).
void WriteOptions(const OptinoData& options);
// For a before_start callback: the field's part file holding only these parts, the rest of the
// file (the picture's size) as it was.
void KeepOnlyParts(int32_t stage, int32_t quest, int32_t field, std::initializer_list<MapPart> parts);

// Watches of the player in a party slot, -1 while the slot has none.
int64_t PlayerValue(size_t slot, int32_t GameObject::*field);
int64_t PlayerStat(size_t slot, int32_t StatBlock::*field);
// The type of the particle the player's skill shows, -1 while there is none (or no player).
int64_t PlayerEffect(size_t slot);

} // namespace scenario
