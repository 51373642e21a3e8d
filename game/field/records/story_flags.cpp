/*
 * Keeps the run's story flags in PartyStoryFlags and mirrors them into the status records of
 * occupied party slots.
 */
#include "game/field/records/story_flags.h"

#include "game/field/records/object_tables.h"

uint32_t PartyStoryFlags = 0;

bool HasStoryFlag(uint32_t mask)
{
    // Flags are only ever OR-ed in, so a member's flags stay in PartyStoryFlags after that member
    // leaves. Empty slots are skipped.
    for (int slot = 0; slot < kPartySlots; ++slot) {
        if (PartyObjects[slot] != nullptr)
            PartyStoryFlags |= PartyStatus[slot].storyFlags;
    }
    return (PartyStoryFlags & mask) != 0;
}

void SetStoryFlag(uint32_t mask)
{
    PartyStoryFlags |= mask;
    for (int slot = 0; slot < kPartySlots; ++slot) {
        if (PartyObjects[slot] != nullptr)
            PartyStatus[slot].storyFlags |= mask;
    }
}
