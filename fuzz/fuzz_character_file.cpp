// Character save files come from the player's folder and may be damaged or made by hand: the
// reader must refuse or repair any bytes, and what it accepts must save and load unchanged.

#include "fuzz/fuzz_entry.h"
#include "game/field/records/character_file.h"
#include "game/field/records/item_database.h"
#include "game/field/records/item_record.h"
#include "game/field/records/skill_names.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    GameObject object;
    CharStatus status;
    const CharacterFileResult first = DecodeCharacterFile({ data, size }, object, status);
    if (!first.ok)
        return 0;
    if (std::find(object.name.begin(), object.name.end(), '\0') == object.name.end())
        std::abort();
    if (object.type < 0 || object.type >= kJobCount || object.stats.level < 0 || object.stats.level > kMaxLevel)
        std::abort();
    // Every id play copies out of the record (the spawn takes the first skill slot's, used or not;
    // the ring equips list ids) is one the game has.
    for (const SkillSlot& skill : status.skills) {
        if (!IsKnownSkill(skill.id))
            std::abort();
    }
    if (status.selectedSkill != -1 && !IsKnownSkill(status.selectedSkill))
        std::abort();
    for (int32_t kind : { ItemKindWeapon, ItemKindArmour, ItemKindAccessory, ItemKindConsumable }) {
        for (const ItemSlot& slot : status.List(kind)) {
            if (slot.count >= 1 && !IsKnownItem(kind, static_cast<int32_t>(slot.id)))
                std::abort();
        }
    }

    // Once repaired, a character reads back as it was written.
    const std::vector<uint8_t> saved = EncodeCharacterFile(object, &status);
    GameObject again;
    CharStatus againStatus;
    const CharacterFileResult second = DecodeCharacterFile(saved, again, againStatus);
    if (!second.ok || !second.corrections.empty() || EncodeCharacterFile(again, &againStatus) != saved)
        std::abort();
    return 0;
}
