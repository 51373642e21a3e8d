#pragma once
#include <cstdint>
#include <string>

struct CharStatus;
struct GameObject;

inline constexpr int kCharacterSlots = 10;

// "SAVE\Char%02d.sav" of the slot, as a real path.
std::string CharacterFilePath(int32_t slot);

// Writes the character file of the slot: the object, then its status record (null = the
// object's own, GetCharStatus). Without any status record only the object is written. The
// file is written beside the old one and then put in its place, so a failed or interrupted
// save leaves the previous file whole; a failure is logged.
void SaveCharacter(GameObject* object, int32_t slot, CharStatus* status);

// Reads the character file of the slot into a save character and its status record.
// 0 when read; 1 when the file is missing or damaged (logged), and then nothing changes.
uint32_t LoadCharacter(GameObject* object, int32_t slot);
