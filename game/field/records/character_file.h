#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/field/records/char_status.h"
#include "game/field/records/game_object.h"
#include "game/field/records/stat_block.h"

// Byte forms of the records kept in the character save files (and the peer record). They are
// little-endian at fixed offsets; pointer fields and the picture member are stored as zeros
// and ignored when read.
inline constexpr size_t kStatBlockBytes = 96;
inline constexpr size_t kGameObjectBytes = 632;
inline constexpr size_t kCharStatusBytes = 484;
inline constexpr size_t kCharacterFileBytes = kGameObjectBytes + kCharStatusBytes; // 1116
inline constexpr size_t kStatBlockOffset = 512; // inside the object
inline constexpr size_t kTypeOffset = 64;

inline constexpr int32_t kMaxLevel = 60;
inline constexpr int32_t kMaxLook = 3;
inline constexpr uint8_t kMaxQuestState = 5;
inline constexpr int32_t kMaxStatusPoints = 9999;
// The other numbers a file brings in are held to what play can make of them, with room to spare, so
// that no formula using them can overflow. A stat is raised to 99 at most (a blessing adds ten or
// so on top, a drain takes a quarter away, and raising while drained goes a little past 99);
// a change of a stat is never more than the stat. Level 60 with Vit and Int at 999 would bring
// HP to about 56,000 and SP to about 13,000 (with 99: 7,100 and 1,700).
inline constexpr int32_t kMaxStat = 999;
inline constexpr int32_t kMaxStatChange = 2 * kMaxStat;
inline constexpr int32_t kMaxPool = 99999;
// The longest temporary change a skill casts (the speed blessing) lasts 5,310 frames.
inline constexpr int32_t kMaxChangeTimer = 5310;

void WriteStatBlock(const StatBlock& stats, std::span<uint8_t, kStatBlockBytes> out);
void ReadStatBlock(std::span<const uint8_t, kStatBlockBytes> in, StatBlock& stats);
void WriteGameObject(const GameObject& object, std::span<uint8_t, kGameObjectBytes> out);
// Fills every stored field of object; its pointer fields keep what they held.
void ReadGameObject(std::span<const uint8_t, kGameObjectBytes> in, GameObject& object);
void WriteCharStatus(const CharStatus& status, std::span<uint8_t, kCharStatusBytes> out);
// Fills every stored field of status; the cached item records become null.
void ReadCharStatus(std::span<const uint8_t, kCharStatusBytes> in, CharStatus& status);

// A whole save file: the object, then the status record when one is given.
std::vector<uint8_t> EncodeCharacterFile(const GameObject& object, const CharStatus* status);

struct CharacterFileResult {
    bool ok = false;
    std::string error; // why the file was refused (Shift-JIS)
    std::vector<std::string> corrections; // values brought back into range (Shift-JIS)
};

// Reads a save file. A file of 1116 bytes, or of 632 bytes in the older form without a
// status record (status then becomes a new record), is accepted; any other size or a name
// without its terminator is refused and leaves object and status untouched. What play could not
// have written is brought to what it can (RepairCharacter), each change listed in corrections;
// the quest bytes of the town and the first stage are raised to at least 1.
CharacterFileResult DecodeCharacterFile(std::span<const uint8_t> bytes, GameObject& object, CharStatus& status);
