#pragma once
// The engine event: what the platform's event poll hands the game loop, one
// per call, and what the window manager dispatches.
#include <cstdint>

struct TEvent {
    int type;
    int code;  // key code, character, button code or state flag, per type
    int x;     // mouse position in display coordinates
    int y;
    uint32_t modifiers;
    // Pointer events: ms between when the input happened and when it was
    // read (a slow frame between a press and its release is no longer press).
    uint32_t age = 0;
};

// Event types (16 is never produced).
constexpr int kEventIdle = 1;
constexpr int kEventNone = 2;
constexpr int kEventClose = 3;
constexpr int kEventQuit = 4;
constexpr int kEventMouseDown = 5;
constexpr int kEventMouseButton = 6;
constexpr int kEventMouseUp = 7;
constexpr int kEventMouseMove = 8;
constexpr int kEventMouseLeave = 9;
constexpr int kEventMouseHover = 10;
constexpr int kEventKeyDown = 11;
constexpr int kEventKeyUp = 12;
constexpr int kEventChar = 13;
constexpr int kEventText = 14;
constexpr int kEventPaint = 15;
constexpr int kEventDisplayReset = 17;
constexpr int kEventActivate = 18;
constexpr int kEventFullScreen = 19;

// Modifier bits.
constexpr uint32_t kModShift = 1;
constexpr uint32_t kModCtrl = 2;
constexpr uint32_t kModAlt = 4;
constexpr uint32_t kModExtended = 8;
// On key-down, character and text events: the key is held and the system
// repeats it (not the first press).
constexpr uint32_t kModRepeat = 16;

// Button codes of kEventMouseButton.
constexpr int kButtonRightUp = 0;
constexpr int kButtonRightDown = 1;
constexpr int kButtonMiddleUp = 2;
constexpr int kButtonMiddleDown = 3;
constexpr int kButtonX1Down = 4;
constexpr int kButtonX2Down = 5;
constexpr int kButtonWheelForward = 6;
constexpr int kButtonWheelBackward = 7;

// Engine key codes that differ from the virtual-key codes.
constexpr int kKeyDelete = -1;
constexpr int kKeyPageUp = -123;
constexpr int kKeyPageDown = -122;
constexpr int kKeyInsert = -124;
constexpr int kKeyRight = -125;
constexpr int kKeyLeft = -126;
constexpr int kKeyDown = -127;
constexpr int kKeyUp = -128;

void MakeEvent(TEvent* event, int type, int x, int y, int code, uint32_t modifiers);
// Virtual-key code to engine key code.
int TranslateKey(int virtualKey);
// Key-state word of a mouse message to modifier bits.
uint32_t MouseKeyModifiers(uintptr_t keyState);
