#pragma once
// Keyboard: virtual-key codes, the one table from SDL keys to them, and the
// keyboard state as seen by the messages already taken from the queue.
#include "platform/win32/Win32Types.h"

#include <cstdint>

namespace win {

using SHORT = int16_t;

constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F10 = 0x79;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;   // ,<
constexpr int VK_OEM_MINUS = 0xBD;   // -_
constexpr int VK_OEM_PERIOD = 0xBE;  // .>
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // backslash |
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"
constexpr int VK_OEM_102 = 0xE2;     // the extra key of 102-key keyboards

// One SDL key as Windows sees it: the generic virtual key that WM_KEYDOWN
// carries (VK_SHIFT, not VK_LSHIFT), the side-specific key for the keyboard
// state, and whether lParam gets the extended-key bit. vk 0 = not mapped.
struct VirtualKey {
    int vk;
    int sideVk;
    bool extended;
};
// sdlKeycode is an SDL_Keycode, sdlScancode an SDL_Scancode.
VirtualKey VirtualKeyFromSDL(int32_t sdlKeycode, int sdlScancode);

// High bit set (negative) while the key is down; bit 0 toggles per press.
// Reflects the key messages already removed from the queue.
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);

// Records a key press or release for GetKeyState; the queue calls it when a
// key message is removed. Generic keys follow their side-specific keys.
void UpdateKeyState(int vk, int sideVk, bool down);
// Forgets every pressed key (on focus loss, as no release will come).
void ClearKeyState();

}  // namespace win
