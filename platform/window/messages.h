/*
 * Defines the message record the window layer queues and the Windows message, command, key and
 * flag values it fills in. Two helpers pack two 16-bit values into an lparam and read back the
 * upper, signed half.
 */
#pragma once
#include <cstdint>

// The window messages the engine's window procedure and the game's hook see. The numbers are the
// Windows ones: they reach the game's hook and its logs unchanged.
namespace plat::window {

using Handle = void*; // opaque; non-null while the window exists, never reused

struct Message {
    Handle window = nullptr; // null for messages to the thread (WM_QUIT)
    // One of the WM_* numbers below; the queue test uses values from WM_USER up for messages of
    // its own.
    uint32_t message = 0;
    // For key messages this is the virtual-key code, for WM_CHAR one character byte, for WM_QUIT
    // the exit code, and for WM_MOUSEWHEEL the signed wheel delta in its upper 16 bits.
    uintptr_t wparam = 0;
    // For mouse messages this is the position packed by make_lparam; for key messages it is a
    // repeat count of one plus the kKey* flags.
    intptr_t lparam = 0;
};

inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t MM_MCINOTIFY = 0x03B9;
inline constexpr uint32_t WM_USER = 0x0400;

inline constexpr uintptr_t SC_SCREENSAVE = 0xF140;
inline constexpr uintptr_t SC_MONITORPOWER = 0xF170;

// The delta of one wheel notch; two notches toward the player come out as -240.
inline constexpr int WHEEL_DELTA = 120;

// Virtual-key codes carried by WM_KEYDOWN / WM_SYSKEYDOWN (letters and digits are their ASCII
// capitals, 'A'..'Z' and '0'..'9').
inline constexpr uint32_t VK_BACK = 0x08;
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
inline constexpr uint32_t VK_SHIFT = 0x10;
inline constexpr uint32_t VK_CONTROL = 0x11;
inline constexpr uint32_t VK_MENU = 0x12;
inline constexpr uint32_t VK_PAUSE = 0x13;
inline constexpr uint32_t VK_CAPITAL = 0x14;
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
inline constexpr uint32_t VK_PRIOR = 0x21;
inline constexpr uint32_t VK_NEXT = 0x22;
inline constexpr uint32_t VK_END = 0x23;
inline constexpr uint32_t VK_HOME = 0x24;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_INSERT = 0x2D;
inline constexpr uint32_t VK_DELETE = 0x2E;
// Keypad digits 1 to 9 follow this code in order, which virtual_key relies on.
inline constexpr uint32_t VK_NUMPAD0 = 0x60;
inline constexpr uint32_t VK_MULTIPLY = 0x6A;
inline constexpr uint32_t VK_ADD = 0x6B;
inline constexpr uint32_t VK_SUBTRACT = 0x6D;
inline constexpr uint32_t VK_DECIMAL = 0x6E;
inline constexpr uint32_t VK_DIVIDE = 0x6F;
inline constexpr uint32_t VK_F1 = 0x70;
inline constexpr uint32_t VK_F4 = 0x73;
inline constexpr uint32_t VK_F10 = 0x79;
inline constexpr uint32_t VK_F12 = 0x7B;
inline constexpr uint32_t VK_OEM_1 = 0xBA; // ;:
inline constexpr uint32_t VK_OEM_PLUS = 0xBB;
inline constexpr uint32_t VK_OEM_COMMA = 0xBC;
inline constexpr uint32_t VK_OEM_MINUS = 0xBD;
inline constexpr uint32_t VK_OEM_PERIOD = 0xBE;
inline constexpr uint32_t VK_OEM_2 = 0xBF; // /?
inline constexpr uint32_t VK_OEM_3 = 0xC0; // `~ (@ on Japanese keyboards)
inline constexpr uint32_t VK_OEM_4 = 0xDB; // [{
inline constexpr uint32_t VK_OEM_5 = 0xDC; // backslash
inline constexpr uint32_t VK_OEM_6 = 0xDD; // ]}
inline constexpr uint32_t VK_OEM_7 = 0xDE; // '"

// Key-message lParam bits.
inline constexpr intptr_t kKeyAltDown = intptr_t { 1 } << 29;
// Set on auto-repeats and on every release.
inline constexpr intptr_t kKeyWasDown = intptr_t { 1 } << 30;
// Set only on releases.
inline constexpr intptr_t kKeyReleased = intptr_t { 1 } << 31;

inline constexpr intptr_t make_lparam(int low, int high)
{
    // Each half is cut to its low 16 bits before packing, so make_lparam(7, 9) is 0x00090007 and a
    // coordinate of -1 packs as 0xFFFF. The value is built from 32 unsigned bits, so where
    // intptr_t is 64 bits wide the result is never negative.
    return static_cast<intptr_t>(
        (static_cast<uint32_t>(low) & 0xFFFFu) | ((static_cast<uint32_t>(high) & 0xFFFFu) << 16));
}

// Reads bits 16 to 31 as a signed value, so a wheel wparam of 0xFF100000 gives -240.
inline constexpr int16_t high_word(uintptr_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFFu); }

} // namespace plat::window
