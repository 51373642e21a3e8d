#pragma once
#include <cstdint>
#include <span>
#include <vector>

// One player's pad: keyboard keys and controller bits sampled every frame into a button mask
// (0x1 up, 0x2 down, 0x4 left, 0x8 right, button n at 0x10 << (n - 1)), accepted only once a
// change has been stable for the debounce window, with a short history of accepted masks.

inline constexpr uint32_t kPadUp = 0x1;
inline constexpr uint32_t kPadDown = 0x2;
inline constexpr uint32_t kPadLeft = 0x4;
inline constexpr uint32_t kPadRight = 0x8;
constexpr uint32_t PadButton(uint32_t n) { return 0x10u << (n - 1); } // n counted from 1

// Pad::Check modes.
inline constexpr uint32_t kPadPushed = 0;
inline constexpr uint32_t kPadReleased = 1;
inline constexpr uint32_t kPadHeld = 2;
inline constexpr uint32_t kPadNotHeld = 20;

// Pad::SetKeyMapping modes and the code that only removes.
inline constexpr uint32_t kMapKeyboard = 0;
inline constexpr uint32_t kMapJoypad = 1;
inline constexpr uint32_t kMapRemove = 0xFFFFFFFF;

struct PadHistoryEntry {
    uint16_t frames; // how long the mask has lasted; 0 on the frame it was accepted
    uint32_t mask;
};

struct KeyMapping {
    uint32_t bit;
    uint32_t key; // DirectInput scan code
};

struct JoyMapping {
    uint32_t bit;
    uint32_t controller; // engine joystick record
    uint32_t logicalBit; // engine logical bit: 0-3 directions, 4 + b physical button b
};

class Pad {
public:
    Pad(uint32_t controller, uint32_t ringSize, uint32_t historySize);

    void SetKeyMapping(uint32_t bit, uint32_t code, uint32_t mode, int32_t controller);
    void SetDefaultJoypadMapping();
    void SetDebounceWindow(uint32_t frames);
    uint32_t GetDebounceWindow() const { return window_; }
    uint32_t GetController() const { return controller_; }
    std::span<const KeyMapping> GetKeyMappings() const { return keys_; }
    std::span<const JoyMapping> GetJoyMappings() const { return joys_; }

    void Update();
    // mode kPadPushed, kPadReleased, kPadHeld or kPadNotHeld; every bit of buttons must match.
    bool Check(uint32_t mode, uint32_t buttons, uint32_t mask = 0xFFFFFFFF, uint8_t* exact = nullptr) const;

    uint32_t GetMask() const { return history_[historyIndex_].mask; }

private:
    std::vector<uint32_t> ring_;
    std::vector<PadHistoryEntry> history_;
    uint32_t controller_;
    uint32_t window_ = 5;
    std::vector<KeyMapping> keys_;
    std::vector<JoyMapping> joys_;
    uint32_t ringIndex_ = 0;
    uint32_t historyIndex_ = 0;
};
