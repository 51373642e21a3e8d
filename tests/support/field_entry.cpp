/*
 * Sets up the game's party globals so a scenario can start straight in the field scene, and reads
 * watched values back from the party's live objects. EnterField clears the party tables, fills
 * save characters and their status from each member in slot order, optionally applies one quest
 * state to the stage, then points the scene globals at the field's set-up sub-state. WriteOptions
 * and KeepOnlyParts change files on disk ahead of a run. The Player readers return -1 until
 * PartyObjects holds an object for the slot.
 */
#include "tests/support/field_entry.h"

#include "game/field/interface/particles.h"
#include "game/field/records/item_database.h"
#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"
#include "game/field/stage/field_state.h"
#include "game/framework/scene_globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace scenario {

void EnterField(const FieldParty& party)
{
    // Clearing every table first means slots past the member count keep -1 indexes and null
    // objects instead of an earlier scenario's party.
    PartySaveIndex.fill(-1);
    PartyJob.fill(-1);
    PartyObjects.fill(nullptr);
    PartyLook.fill(0);
    // Members past kPartySlots are dropped. An empty member list leaves the party empty but still
    // enters the field.
    const size_t count = std::min(party.members.size(), size_t(kPartySlots));
    for (size_t slot = 0; slot < count; ++slot) {
        const PartyMember& member = party.members[slot];
        GameObject& saved = SaveCharacters[slot];
        // Resetting the whole record drops any field from an earlier run that the lines below
        // don't set.
        saved = GameObject {};
        saved.type = member.job;
        saved.look = member.look;
        saved.stats = member.stats.value_or(NewCharacterStats);
        // A level of 0 or below keeps the level from the stat block, whether it was given or is
        // the new-character one.
        if (member.level > 0)
            saved.stats.level = member.level;
        saved.name.fill(0);
        // At most size-1 bytes are copied, so the zero fill always leaves a terminator. A name as
        // long as the array, or longer, loses its tail.
        std::copy_n(member.name.begin(), std::min(member.name.size(), saved.name.size() - 1), saved.name.begin());
        CharStatus& status = SaveCharStatus[slot];
        status = CharStatus {};
        status.InitSkillList(member.job);
        // Equipment kinds 0, 1 and 2 fill weapon, armour and accessory. RefreshEquipment runs only
        // once all three are in place.
        status.weapon = GetStartingEquipment(member.job, 0);
        status.armour = GetStartingEquipment(member.job, 1);
        status.accessory = GetStartingEquipment(member.job, 2);
        status.RefreshEquipment();
        PartySaveIndex[slot] = static_cast<int32_t>(slot);
        PartyLook[slot] = member.look;
    }
    // The quest state applies only when it is non-negative and the stage lies inside the quest
    // table. Otherwise both the table and the characters' quest entries keep their values.
    if (party.quest_state >= 0 && party.stage >= 0 && party.stage < kQuestStageCount) {
        const auto stage = static_cast<size_t>(party.stage);
        QuestState[stage] = party.quest_state;
        // Each member's own record gets the same state, narrowed to a byte.
        for (size_t slot = 0; slot < count; ++slot)
            SaveCharacters[slot].stats.quest[stage] = static_cast<uint8_t>(party.quest_state);
    }
    // The stage is stored even when it falls outside the quest table's range.
    CurrentStage = party.stage;
    ForgetLoadedField();
    FieldSubState = kFieldSetUp;
    CurrentScene = kSceneField;
    SceneInitialized = 0;
}

void WriteOptions(const OptinoData& options)
{
    // This path is relative, so the folder is made under the working directory. That is why the
    // callback has to run in the game's folder.
    std::filesystem::create_directories("Save");
    // ASSERT_TRUE only returns from this void helper. A caller that must stop too has to check
    // HasFatalFailure.
    ASSERT_TRUE(WriteOptionFileAt(options, kOptionFileName));
}

void KeepOnlyParts(int32_t stage, int32_t quest, int32_t field, std::initializer_list<MapPart> parts)
{
    MapPartImage image;
    // Loading first keeps the rest of the image, such as its size, as the file had it.
    ASSERT_TRUE(LoadMapParts(image, stage, quest, field));
    // Zeroing the whole array leaves no old parts past the new count.
    image.parts = {};
    // The list must be no longer than image.parts.
    std::copy(parts.begin(), parts.end(), image.parts.begin());
    image.count = static_cast<int32_t>(parts.size());
    ASSERT_TRUE(SaveMapParts(image, stage, quest, field));
}

int64_t PlayerValue(size_t slot, int32_t GameObject::*field)
{
    const GameObject* p = PartyObjects[slot];
    // Reads the member named by the pointer-to-member, e.g. PlayerValue(0, &GameObject::type).
    return p != nullptr ? p->*field : -1;
}

int64_t PlayerStat(size_t slot, int32_t StatBlock::*field)
{
    const GameObject* p = PartyObjects[slot];
    return p != nullptr ? p->stats.*field : -1;
}

int64_t PlayerEffect(size_t slot)
{
    const GameObject* p = PartyObjects[slot];
    // Both the object and its effect must be present.
    return p != nullptr && p->effect != nullptr ? int64_t(p->effect->type) : -1;
}

} // namespace scenario
