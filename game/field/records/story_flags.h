#pragma once
#include <cstdint>

// Town NPCs the party has met; they choose the NPCs' later scripts.
enum StoryFlag : uint32_t {
    StoryFlagWeaponShop = 1, // NPC type 29
    StoryFlagSaveQuit = 2, // type 28
    StoryFlagArmourShop = 4, // type 31
    StoryFlagAccessoryShop = 8, // type 30
    StoryFlagItemShop = 16, // type 27
};

// Every flag the party has seen. The file select clears it, so a new party starts with only the
// flags its own members bring.
extern uint32_t PartyStoryFlags;

// Merges the flags of every party member into PartyStoryFlags and tests the mask against it.
bool HasStoryFlag(uint32_t mask);
// Sets the flags for the run and for every party member.
void SetStoryFlag(uint32_t mask);
