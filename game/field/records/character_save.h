#pragma once
#include <cstdint>
#include <string>

struct CharStatus;
struct GameObject;

inline constexpr int kCharacterSlots = 10;

// What LoadCharacter reports.
inline constexpr uint32_t kCharacterLoaded = 0;
inline constexpr uint32_t kCharacterMissing = 1; // no file to open
inline constexpr uint32_t kCharacterDamaged = 2; // a file that is not a character file

// What became of a save. A player who lost his character without a word would find out only at
// the next start, so callers tell him at once, with the reason, and let him try again.
struct SaveResult {
    bool written = false;
    int32_t slot = -1;
    std::string reason; // Shift-JIS, for the player; empty when written
};

// "SAVE\Char%02d.sav" of the slot, as a real path.
std::string CharacterFilePath(int32_t slot);

// Writes the character file of the slot: the object, then its status record (null = the
// object's own, GetCharStatus). Without any status record only the object is written. The
// file is written beside the old one and then put in its place, so a failed or interrupted
// save leaves the previous file whole; a failure is logged and its reason returned.
SaveResult SaveCharacter(GameObject* object, int32_t slot, CharStatus* status);

// Why a file could not be written (an errno value), in the player's words.
std::string SaveFailureReason(int error);

// Reads the character file of the slot into a save character and its status record:
// kCharacterLoaded, kCharacterMissing, or kCharacterDamaged (logged). Unless loaded nothing changes.
uint32_t LoadCharacter(GameObject* object, int32_t slot);
