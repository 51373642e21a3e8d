#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

// Which physical pad button each logical slot of each pad is on, and the logical-button queries
// every scene uses. Slot 1 is weak attack and OK, 2 strong attack and cancel, 3 jump, 4 skill,
// 5 skill shortcut, 6 menu; 7-10 are carried but not editable.

inline constexpr uint32_t kKeyConfigPads = 8;
inline constexpr uint32_t kKeyConfigSlots = 10;
inline constexpr uint32_t kKeyConfigFileSize = kKeyConfigPads * kKeyConfigSlots * 4;

// Logical button numbers with aliases: OK is slot 1 plus Enter or Space (pad 0 and any pad),
// cancel is slot 2 plus Escape.
inline constexpr uint32_t kButtonOk = 8;
inline constexpr uint32_t kButtonCancel = 9;

struct KeyConfigTable {
    // entry[pad][k - 1] = physical button (1..10) of logical slot k
    std::array<std::array<uint32_t, kKeyConfigSlots>, kKeyConfigPads> entry;

    KeyConfigTable() { Reset(); }
    void Reset(); // identity: slot k on button k
};

// The table the queries read.
extern KeyConfigTable KeyConfig;

inline constexpr const char* kKeyConfigFileName = "key.cfg";

// "key.cfg": the 320 bytes of the table, 80 u32 little-endian, pad 0 first. Written to a
// temporary file and renamed; a failure to write is silent, as the game has nowhere to say it.
void SaveKeyConfig(const KeyConfigTable* table);
// A missing file leaves the table alone. A longer file is read for its first 320 bytes; a
// shorter one fills the whole entries it holds, leaves the rest and is reported in the log. A file
// with an entry outside 1..10 is reported and ignored.
void LoadKeyConfig(KeyConfigTable* table);
// The file's bytes into the table as above; false (and the table untouched) for a file with a bad
// entry or without a single whole one.
bool ParseKeyConfig(std::span<const unsigned char> bytes, KeyConfigTable& table);
// The same on a given path (tests).
bool SaveKeyConfigFile(const KeyConfigTable& table, const std::string& path);
bool LoadKeyConfigFile(KeyConfigTable& table, const std::string& path);

// Name of the keyboard key on a pad's slot (slotIndex 0-based), for pads 0-3; "" when there is
// none, never null.
const char* GetKeyName(uint32_t pad, uint32_t slotIndex);

// pad -1 asks pads 0-3, each through its own table row.
bool IsButtonPushed(uint32_t button, int32_t pad);
bool IsButtonHeld(uint32_t button, int32_t pad);
bool IsPadMaskPushed(uint32_t mode, uint32_t buttons, int32_t pad);
bool IsAnyButtonPushed(int32_t pad);
