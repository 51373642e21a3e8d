/*
 * Stores a stage's quest state in the global QuestState table and in each party member's stats.
 * During the stage select, members are the save characters picked through PartySaveIndex;
 * otherwise they are PartyObjects.
 */
#include "game/field/stage/quest_state.h"

#include "game/field/records/object_tables.h"
#include "game/field/stage/field_state.h"
#include "game/framework/scene_globals.h"

int32_t SetQuestState(int32_t stage, int32_t state)
{
    // An out-of-range stage changes nothing and just returns state.
    if (stage < 0 || stage >= kQuestStageCount)
        return state;
    const auto s = static_cast<size_t>(stage);
    QuestState[s] = state;
    for (size_t slot = 0; slot < kPartySlots; ++slot) {
        GameObject* member = nullptr;
        if (CurrentScene == kSceneStageSelect) {
            const int32_t index = PartySaveIndex[slot];
            if (index >= 0 && index < kSaveSlots)
                member = &SaveCharacters[static_cast<size_t>(index)];
        } else {
            member = PartyObjects[slot];
        }
        if (member == nullptr)
            continue;
        // Narrowing to uint8_t keeps only the low 8 bits, so a state of 300 is stored as 44.
        member->stats.quest[s] = static_cast<uint8_t>(state);
        // CurrentQuestState changes only when at least one member was found.
        CurrentQuestState = state;
    }
    return state;
}
