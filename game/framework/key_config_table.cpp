/*
 * Maps each pad's logical slots to physical buttons, stores that map as 320 little-endian bytes,
 * and answers the game's logical-button queries through it. ParseKeyConfig checks every entry in a
 * copy and commits only when all pass, so a load either updates the table or leaves it as it was.
 * A query turns the logical button into a slot and looks up that slot's physical button in the
 * asked pad's row of KeyConfig. It then tests the PadButton bit for that button on the pad from
 * GetGameInput. OK and cancel also take Enter, Space and Escape from the engine.
 */
#include "game/framework/key_config_table.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/zoro_input.h"
#include "game/framework/game_input.h"
#include "platform/os/file_replace.h"
#include "platform/paths/paths.h"

// Default-constructed, so it already holds the identity map before any load runs.
KeyConfigTable KeyConfig;

void KeyConfigTable::Reset()
{
    // Every pad row gets entry[p][k] = k + 1, from slot 1 on button 1 to slot 10 on button 10.
    for (auto& pad : entry)
        for (uint32_t k = 0; k < kKeyConfigSlots; ++k)
            pad[k] = k + 1;
}

bool SaveKeyConfigFile(const KeyConfigTable& table, const std::string& path)
{
    std::array<unsigned char, kKeyConfigFileSize> bytes {};
    // Entries go pad after pad, low byte first, so entry[7][9] lands at bytes 316-319 and at
    // finishes at exactly 320.
    size_t at = 0;
    for (const auto& pad : table.entry)
        for (uint32_t v : pad)
            for (int shift = 0; shift < 32; shift += 8)
                bytes[at++] = static_cast<unsigned char>(v >> shift);

    // A crash or a full disk mid-write must not leave half a table behind.
    return static_cast<bool>(plat::os::replace_file_whole(path, bytes));
}

bool ParseKeyConfig(std::span<const unsigned char> bytes, KeyConfigTable& table)
{
    // The game reads the table's 320 bytes from whatever file is there: a longer file for its
    // first 320, a shorter one for the whole entries it holds, the rest of the table left as it was.
    const size_t whole = std::min<size_t>(bytes.size(), kKeyConfigFileSize) / 4;
    // For a 319-byte file whole is 79 and the last entry keeps its old value; for a 6-byte file
    // whole is 1.
    if (whole < kKeyConfigPads * kKeyConfigSlots) {
        LogPrintRed(
            "　エラー : %s が %u バイトしかありません", kKeyConfigFileName, static_cast<unsigned>(bytes.size()));
        LogNewLine();
        // Without a single whole entry there is nothing to take, so the load fails.
        if (whole == 0)
            return false;
    }
    // Working on a copy means a bad entry found late still leaves the caller's table unchanged.
    KeyConfigTable loaded = table;
    for (size_t i = 0; i < whole; ++i) {
        // Entry i belongs to pad i / 10 and slot index i % 10; i = 79 is pad 7, slot index 9.
        const uint32_t p = static_cast<uint32_t>(i / kKeyConfigSlots);
        const uint32_t k = static_cast<uint32_t>(i % kKeyConfigSlots);
        uint32_t v = 0;
        for (int shift = 0; shift < 32; shift += 8)
            v |= static_cast<uint32_t>(bytes[i * 4 + static_cast<size_t>(shift / 8)]) << shift;
        // Entries become bit shifts and name-table indices, so one bad value spoils the file.
        if (v < 1 || v > kKeyConfigSlots) {
            LogPrintRed(
                "　エラー : %s の値が範囲外です ( パッド %u スロット %u : %u )", kKeyConfigFileName, p, k + 1, v);
            LogNewLine();
            return false;
        }
        loaded.entry[p][k] = v;
    }
    table = loaded;
    return true;
}

bool LoadKeyConfigFile(KeyConfigTable& table, const std::string& path)
{
    // The table is the file's first 320 bytes, however long the file; the rest is never read.
    std::string bytes;
    if (FileReadHead(path.c_str(), kKeyConfigFileSize, bytes).end != FileWholeEnd::Read)
        return false;
    return ParseKeyConfig(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), table);
}

void SaveKeyConfig(const KeyConfigTable* table)
{
    // A null table is ignored, and the result of the save is dropped.
    if (table != nullptr)
        SaveKeyConfigFile(*table, plat::paths::resolve(kKeyConfigFileName));
}

void LoadKeyConfig(KeyConfigTable* table)
{
    if (table != nullptr)
        LoadKeyConfigFile(*table, plat::paths::resolve(kKeyConfigFileName));
}

namespace {

// Pad p's physical button n is named at p x 10 + n; these describe the keyboard blocks the game
// binds for buttons 1-6.
constexpr std::array<const char*, 40> kKeyNames = {
    "", "Z", "X", "C", "V", "L-Ctrl", "F", nullptr, nullptr, nullptr, //
    nullptr, "W", "E", "R", "T", "Q", "5", nullptr, nullptr, nullptr, //
    nullptr, "-", "-", "-", "-", "-", "-", "-", "-", "-", //
    "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", //
};

// Any pad covers only pads 0-3, though the table carries eight rows.
constexpr int32_t kAnyPad = -1;
constexpr uint32_t kPlayerPads = 4;

// The pad bit of a pad's logical slot (1-based); 0 when either is out of range.
uint32_t SlotBit(uint32_t pad, uint32_t slot)
{
    if (pad >= kKeyConfigPads || slot < 1 || slot > kKeyConfigSlots)
        return 0;
    // The stored value is checked again because code can write entry directly; a 0 there answers
    // no bit.
    const uint32_t physical = KeyConfig.entry[pad][slot - 1];
    if (physical < 1 || physical > kKeyConfigSlots)
        return 0;
    return PadButton(physical);
}

bool CheckSlot(uint32_t mode, uint32_t pad, uint32_t slot)
{
    Pad* p = GetGameInput()->GetPad(pad);
    const uint32_t bit = SlotBit(pad, slot);
    return p != nullptr && bit != 0 && p->Check(mode, bit, 0xFFFFFFFF);
}

bool OkKeyPushed() { return ZoroInput_IsKeyPush(DIK_RETURN) || ZoroInput_IsKeyPush(DIK_SPACE); }

bool LogicalButton(uint32_t mode, uint32_t button, int32_t pad)
{
    // OK (8) reads slot 1 and cancel (9) reads slot 2, and any other number is used as the slot,
    // so 0 or anything above 10 finds no bit and answers false.
    const uint32_t slot = button == kButtonOk ? 1 : button == kButtonCancel ? 2 : button;
    bool result = false;
    if (pad == kAnyPad) {
        // The call comes before || so every pad is asked, and any one of them makes the result
        // true.
        for (uint32_t p = 0; p < kPlayerPads; ++p)
            result = CheckSlot(mode, p, slot) || result;
    } else if (pad >= 0) {
        result = CheckSlot(mode, static_cast<uint32_t>(pad), slot);
    }
    // Enter and Space count only for pad 0 or any pad, while Escape counts as cancel whichever pad
    // is asked.
    if (button == kButtonOk && (pad == 0 || pad == kAnyPad))
        result = OkKeyPushed() || result;
    if (button == kButtonCancel)
        result = ZoroInput_IsKeyPush(DIK_ESCAPE) || result;
    return result;
}

bool PadMask(uint32_t mode, uint32_t buttons, uint32_t pad)
{
    Pad* p = GetGameInput()->GetPad(pad);
    return p != nullptr && p->Check(mode, buttons, 0xFFFFFFFF);
}

bool AnyPhysicalButtonPushed(uint32_t pad)
{
    // Buttons 1-6 are read straight from the pad without the table, so a key on button 8 does not
    // count as any button.
    for (uint32_t n = 1; n <= 6; ++n)
        if (PadMask(kPadPushed, PadButton(n), pad))
            return true;
    return false;
}

} // namespace

const char* GetKeyName(uint32_t pad, uint32_t slotIndex)
{
    if (pad >= kKeyConfigPads || slotIndex >= kKeyConfigSlots)
        return "";
    // The index is pad × 10 + physical button; pad 3 on button 10 gives 40, one past the names,
    // and answers empty.
    const size_t index = static_cast<size_t>(pad) * 10 + KeyConfig.entry[pad][slotIndex];
    if (index >= kKeyNames.size() || kKeyNames[index] == nullptr)
        return "";
    return kKeyNames[index];
}

bool IsButtonPushed(uint32_t button, int32_t pad) { return LogicalButton(kPadPushed, button, pad); }

bool IsButtonHeld(uint32_t button, int32_t pad) { return LogicalButton(kPadHeld, button, pad); }

bool IsPadMaskPushed(uint32_t mode, uint32_t buttons, int32_t pad)
{
    // The mask goes to the pad as it is, with no table lookup, and any pad stops at the first of
    // pads 0-3 that matches.
    if (pad == kAnyPad) {
        for (uint32_t p = 0; p < kPlayerPads; ++p)
            if (PadMask(mode, buttons, p))
                return true;
        return false;
    }
    return pad >= 0 && PadMask(mode, buttons, static_cast<uint32_t>(pad));
}

bool IsAnyButtonPushed(int32_t pad)
{
    bool result = false;
    if (pad == kAnyPad) {
        for (uint32_t p = 0; p < kPlayerPads && !result; ++p)
            result = AnyPhysicalButtonPushed(p);
    } else if (pad >= 0) {
        result = AnyPhysicalButtonPushed(static_cast<uint32_t>(pad));
    }
    // Enter or Space also count for pad 0 or any pad; Escape does not.
    if (pad == 0 || pad == kAnyPad)
        result = result || OkKeyPushed();
    return result;
}
