/*
 * Builds engine events and turns Win32 input codes into the engine's key codes and modifier bits.
 * The platform layer uses these helpers when it turns window messages into TEvent values.
 */
#include "engine/foundation/TEvent.h"

#include "platform/win32/Win32Messages.h"

// Every field is written, so a reused event keeps nothing from its last use, and age restarts at
// 0.
void MakeEvent(TEvent* event, int type, int x, int y, int code, uint32_t modifiers) {
    event->type = type;
    event->code = code;
    event->x = x;
    event->y = y;
    event->modifiers = modifiers;
    event->age = 0;
}

// Navigation keys become negative engine codes. Keypad and punctuation keys become the character
// they print, so 107 and 187 both give '+'. Any other code passes through unchanged.
int TranslateKey(int vk) {
    switch (vk) {
        case 33:
            return kKeyPageUp;
        case 34:
            return kKeyPageDown;
        case 37:
            return kKeyLeft;
        case 38:
            return kKeyUp;
        case 39:
            return kKeyRight;
        case 40:
            return kKeyDown;
        case 45:
            return kKeyInsert;
        case 46:
            return kKeyDelete;
        case 106:
            return '*';
        case 107:
        case 187:
            return '+';
        case 108:
            return 10;
        case 109:
        case 189:
            return '-';
        case 110:
        case 190:
            return '.';
        case 111:
        case 191:
            return '/';
        case 186:
            return ';';
        case 188:
            return ',';
        case 192:
            return '`';
        case 219:
            return '[';
        case 220:
            return '\\';
        case 221:
            return ']';
        case 222:
            return '\'';
        default:
            break;
    }
    // Codes 96 to 105 map in order to '0' to '9'; for example, 99 gives '0' + 3 = '3'.
    if (vk >= 96 && vk <= 105) return '0' + (vk - 96);
    return vk;
}

// Only shift and control are carried over; other bits of the key-state word are dropped, so
// kModAlt is never set here.
uint32_t MouseKeyModifiers(uintptr_t keyState) {
    uint32_t mods = 0;
    if (keyState & win::MK_SHIFT) mods |= kModShift;
    if (keyState & win::MK_CONTROL) mods |= kModCtrl;
    return mods;
}
