#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/framework/pad.h"

// The game's input: one Pad per player slot (0-3 the players', 4-7 controllers only), updated
// once per frame from the engine's keys and controller bits.
class GameInput {
public:
    GameInput() = default;
    virtual ~GameInput() = default;
    GameInput(const GameInput&) = delete;
    GameInput& operator=(const GameInput&) = delete;

    // Assigns physical buttons 0-12 to logical bits 4-16 of controllers 0-3, then sets the
    // engine's record count, keyboard-as-joystick flag and key repeat.
    void Init(int32_t records, bool keyboardAsJoystick, uint32_t repeatDelay, uint32_t repeatInterval);
    // Appends a pad reading `controller`; returns its index.
    int32_t AddPad(uint32_t controller, uint32_t ringSize, uint32_t historySize);
    Pad* GetPad(uint32_t i); // null for an index past the pads
    uint32_t GetPadCount() const { return static_cast<uint32_t>(pads_.size()); }
    void Update();

private:
    std::vector<std::unique_ptr<Pad>> pads_;
    uint32_t state_ = 0;
    bool initialized_ = false;
};

// The one instance, made on first use and kept for the whole run.
GameInput* GetGameInput();

// The set-up the game's main callback does: engine parameters (8, 1, 30, 3), eight pads with
// their default joypad mappings and a debounce window of 2, and the keyboard blocks of pads 0-3.
void SetUpGameInput();
