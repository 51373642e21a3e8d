#include "game/frontend/party_save.h"

#include "game/field/character_save.h"
#include "game/field/object_tables.h"
#include "game/field/player_sprite_set.h"

void SaveLiveParty()
{
    for (size_t p = 0; p < kPartySlots; ++p) {
        const int32_t slot = PartySpriteSets[p].saveIndex;
        if (PartyObjects[p] != nullptr && slot >= 0 && slot < kSaveSlots)
            SaveCharacter(PartyObjects[p], slot, nullptr);
    }
}
