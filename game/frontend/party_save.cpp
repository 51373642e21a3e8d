/*
 * Walks the party slots, saves each live player into its recorded slot, and keeps the first
 * failure.
 */
#include "game/frontend/party_save.h"

#include "game/field/records/object_tables.h"
#include "game/field/records/player_sprite_set.h"

#include <utility>

SaveResult SaveLiveParty()
{
    SaveResult outcome { true, -1, {} };
    for (size_t p = 0; p < kPartySlots; ++p) {
        const int32_t slot = PartySpriteSets[p].saveIndex;
        if (PartyObjects[p] == nullptr || slot < 0 || slot >= kSaveSlots)
            continue;
        SaveResult saved = SaveCharacter(PartyObjects[p], slot, nullptr);
        // Only the first failure is kept; later failures and later successes leave it as it is.
        if (!saved.written && outcome.written)
            outcome = std::move(saved);
    }
    return outcome;
}
