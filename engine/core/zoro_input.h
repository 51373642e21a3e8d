#pragma once
#include <cstdint>

#include "engine/core/dik_codes.h"
#include "engine/core/joystick_state.h"
#include "engine/core/mouse_data.h"

// ZoroInput: keyboard (this frame and the previous one, by DirectInput scan code), up to 16 game
// controllers turned into 24 logical bits each (0 up, 1 down, 2 left, 3 right, 4-23 assignable
// buttons) with pushed, released, held and repeat words, and the mouse. Refreshed once per pump
// step; queries read the state of the last refresh and read nothing before the module starts.

inline constexpr uint32_t kZoroInputMaxJoysticks = 16;
inline constexpr uint32_t kZoroInputLogicalBits = 24;

// Result words of ZoroInput_GetJoystickState.
inline constexpr uint32_t kJoyWordPushed = 0;
inline constexpr uint32_t kJoyWordReleased = 1;
inline constexpr uint32_t kJoyWordHeld = 2;
inline constexpr uint32_t kJoyWordRepeat = 3;
inline constexpr uint32_t kJoyWordCurrent = 4;
inline constexpr uint32_t kJoyWordPrevious = 5;

bool ZoroInput_Initialize();
void ZoroInput_Finalize();

// Once per pump step: controller reads, keyboard, mouse. Then ZoroInput_RefreshJoystick turns
// the controller states into logical bits and edges.
void ZoroInput_Refresh();
void ZoroInput_RefreshJoystick();

bool ZoroInput_IsKeyHold(uint32_t key);
bool ZoroInput_WasKeyHold(uint32_t key);
bool ZoroInput_IsKeyPush(uint32_t key);

void ZoroInput_GetMouseData(MouseData* out);

void ZoroInput_SetJoystickParameter(
    uint32_t records, bool keyboardAsJoystick, uint32_t repeatDelay, uint32_t repeatInterval);
// Logical bit 4-23 of a record reads the given physical button (0-15).
void ZoroInput_SetJoystickButton(uint32_t record, uint32_t bit, uint32_t button);
// Bit of result word 0 pushed, 1 released, 2 held, 3 repeat, 4 current, 5 previous.
bool ZoroInput_GetJoystickState(uint32_t record, uint32_t word, uint32_t bit);

// A controller's own state after the last refresh (normalised axes, POVs in degrees or -1,
// buttons 0 or 1), whatever the game assigned to the logical bits: for readers of the engine's own
// that can't depend on that assignment. False when no controller sits in the record.
bool ZoroInput_GetControllerState(uint32_t record, JoystickState* out);

// Window-procedure entries.
void ZoroInput_OnMouseWheel(int16_t delta);
void ZoroInput_OnLeftDoubleClick();
void ZoroInput_OnRightDoubleClick();
void ZoroInput_OnMiddleDoubleClick();
