/*
 * Translates SDL key events into Win32 virtual keys and keeps a 256-entry keyboard state that
 * GetKeyState reads. VirtualKeyFromSDL tries the layout's keycode for letters and digits, then a
 * table by scancode, then the key's US position. Its result is what UpdateKeyState receives when a
 * key message is taken from the queue. Every read and write of the state happens under gKeyMutex.
 */
#include "platform/win32/Win32Input.h"

#include <SDL.h>

#include <array>
#include <mutex>

namespace win {

namespace {

// One row of the position table: vk is the generic key, sideVk the left- or right-specific key
// (equal to vk for keys without sides), extended the lParam bit.
struct ScancodeEntry {
    SDL_Scancode scancode;
    int vk;
    int sideVk;
    bool extended;
};

// Keys found by position (scancode). Letters and digits are found by the key
// the layout gives (keycode) below, as Windows' letter keys follow the layout.
constexpr ScancodeEntry kScancodeTable[] = {
    {SDL_SCANCODE_BACKSPACE, VK_BACK, VK_BACK, false},
    {SDL_SCANCODE_TAB, VK_TAB, VK_TAB, false},
    {SDL_SCANCODE_CLEAR, VK_CLEAR, VK_CLEAR, false},
    {SDL_SCANCODE_RETURN, VK_RETURN, VK_RETURN, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, VK_RETURN, true},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, VK_LSHIFT, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, VK_RSHIFT, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, VK_LCONTROL, false},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, VK_RCONTROL, true},
    {SDL_SCANCODE_LALT, VK_MENU, VK_LMENU, false},
    {SDL_SCANCODE_RALT, VK_MENU, VK_RMENU, true},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, VK_PAUSE, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, VK_CAPITAL, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, VK_ESCAPE, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, VK_SPACE, false},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, VK_PRIOR, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, VK_NEXT, true},
    {SDL_SCANCODE_END, VK_END, VK_END, true},
    {SDL_SCANCODE_HOME, VK_HOME, VK_HOME, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, VK_LEFT, true},
    {SDL_SCANCODE_UP, VK_UP, VK_UP, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, VK_RIGHT, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, VK_DOWN, true},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, VK_SNAPSHOT, true},
    {SDL_SCANCODE_INSERT, VK_INSERT, VK_INSERT, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, VK_DELETE, true},
    {SDL_SCANCODE_LGUI, VK_LWIN, VK_LWIN, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, VK_RWIN, true},
    {SDL_SCANCODE_APPLICATION, VK_APPS, VK_APPS, true},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, VK_NUMPAD0 + 0, false},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_NUMPAD0 + 1, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_NUMPAD0 + 2, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NUMPAD0 + 3, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_NUMPAD0 + 4, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, VK_NUMPAD0 + 5, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_NUMPAD0 + 6, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_NUMPAD0 + 7, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_NUMPAD0 + 8, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_NUMPAD0 + 9, false},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, VK_MULTIPLY, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, VK_ADD, false},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR, VK_SEPARATOR, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, VK_SUBTRACT, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DECIMAL, false},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, VK_DIVIDE, true},
    {SDL_SCANCODE_F1, VK_F1 + 0, VK_F1 + 0, false},
    {SDL_SCANCODE_F2, VK_F1 + 1, VK_F1 + 1, false},
    {SDL_SCANCODE_F3, VK_F1 + 2, VK_F1 + 2, false},
    {SDL_SCANCODE_F4, VK_F1 + 3, VK_F1 + 3, false},
    {SDL_SCANCODE_F5, VK_F1 + 4, VK_F1 + 4, false},
    {SDL_SCANCODE_F6, VK_F1 + 5, VK_F1 + 5, false},
    {SDL_SCANCODE_F7, VK_F1 + 6, VK_F1 + 6, false},
    {SDL_SCANCODE_F8, VK_F1 + 7, VK_F1 + 7, false},
    {SDL_SCANCODE_F9, VK_F1 + 8, VK_F1 + 8, false},
    {SDL_SCANCODE_F10, VK_F1 + 9, VK_F1 + 9, false},
    {SDL_SCANCODE_F11, VK_F1 + 10, VK_F1 + 10, false},
    {SDL_SCANCODE_F12, VK_F1 + 11, VK_F1 + 11, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, VK_NUMLOCK, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, VK_SCROLL, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, VK_OEM_1, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, VK_OEM_PLUS, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, VK_OEM_COMMA, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, VK_OEM_MINUS, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, VK_OEM_PERIOD, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, VK_OEM_2, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, VK_OEM_3, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, VK_OEM_4, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, VK_OEM_5, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, VK_OEM_6, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, VK_OEM_7, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, VK_OEM_102, false},
};

// Index 0-255: down (bit 7) and toggled (bit 0) per virtual key.
std::mutex gKeyMutex;
// Entry 0 is never written, as key 0 means unmapped.
std::array<uint8_t, 256> gKeyState{};

// Reads without taking gKeyMutex; its only caller, UpdateKeyState, already holds it.
bool Down(int vk) { return vk > 0 && vk < 256 && (gKeyState[vk] & 0x80); }

}  // namespace

VirtualKey VirtualKeyFromSDL(int32_t sdlKeycode, int sdlScancode) {
    // Keycodes come first, so a key whose layout gives a letter maps to that letter wherever it
    // sits: a key producing 'q' gives 'A' + 16 = 'Q' (0x51).
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        int vk = 'A' + (sdlKeycode - SDLK_a);
        return {vk, vk, false};
    }
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
        int vk = '0' + (sdlKeycode - SDLK_0);
        return {vk, vk, false};
    }
    // Linear search; the first row with a matching scancode wins.
    for (const ScancodeEntry& e : kScancodeTable) {
        if (e.scancode == sdlScancode) return {e.vk, e.sideVk, e.extended};
    }
    // A layout whose letter or digit keys give other characters: fall back
    // to the key's position on a US keyboard.
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z) {
        int vk = 'A' + (sdlScancode - SDL_SCANCODE_A);
        return {vk, vk, false};
    }
    // SDL numbers the digit scancodes 1 through 9 and then 0, so 0 is matched on its own; e.g.
    // SDL_SCANCODE_5 gives '1' + 4 = '5'.
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9) {
        int vk = '1' + (sdlScancode - SDL_SCANCODE_1);
        return {vk, vk, false};
    }
    if (sdlScancode == SDL_SCANCODE_0) return {'0', '0', false};
    // Anything else gives vk 0, which UpdateKeyState ignores.
    return {0, 0, false};
}

void UpdateKeyState(int vk, int sideVk, bool down) {
    std::lock_guard<std::mutex> lock(gKeyMutex);
    // Out-of-range keys, including the unmapped 0, are ignored. A press flips bit 0 only when bit
    // 7 was clear, so auto-repeat presses do not toggle again; a release clears bit 7 and keeps
    // the toggle.
    auto set = [](int key, bool isDown) {
        if (key <= 0 || key >= 256) return;
        uint8_t& s = gKeyState[key];
        if (isDown) {
            if (!(s & 0x80)) s ^= 0x01;
            s |= 0x80;
        } else {
            s &= static_cast<uint8_t>(~0x80);
        }
    };
    set(sideVk, down);
    // The side-specific key was updated first so the generic key below can be derived from both
    // sides' current bits.
    if (vk == sideVk) {
        set(vk, down);
        return;
    }
    // A generic modifier is down while either side is down.
    bool either = down;
    // E.g. with both shifts held, releasing left shift leaves VK_SHIFT down because VK_RSHIFT
    // still is; VK_SHIFT goes up only when both are up.
    if (vk == VK_SHIFT) either = Down(VK_LSHIFT) || Down(VK_RSHIFT);
    if (vk == VK_CONTROL) either = Down(VK_LCONTROL) || Down(VK_RCONTROL);
    if (vk == VK_MENU) either = Down(VK_LMENU) || Down(VK_RMENU);
    set(vk, either);
}

void ClearKeyState() {
    std::lock_guard<std::mutex> lock(gKeyMutex);
    // Down bits are cleared but toggles are kept: 0x81 becomes 0x01.
    for (uint8_t& s : gKeyState) s &= 0x01;
}

SHORT GetKeyState(int vk) {
    std::lock_guard<std::mutex> lock(gKeyMutex);
    if (vk <= 0 || vk >= 256) return 0;
    uint8_t s = gKeyState[vk];
    // Bit 0 becomes the low bit and bit 7 the sign bit: a state of 0x81 returns 0x8001, negative
    // as a SHORT.
    SHORT result = static_cast<SHORT>(s & 0x01);
    if (s & 0x80) result = static_cast<SHORT>(result | static_cast<SHORT>(0x8000));
    return result;
}

// Only the down bit is kept, read from the same message-based state, so keys whose messages are
// still queued are not seen.
SHORT GetAsyncKeyState(int vk) { return static_cast<SHORT>(GetKeyState(vk) & static_cast<SHORT>(0x8000)); }

}  // namespace win
