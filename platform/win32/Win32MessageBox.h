#pragma once
// Message boxes through SDL; with no display the text goes to stderr.
#include "platform/win32/Win32Window.h"

namespace win {

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;

// Shows the text with one OK button and returns IDOK, also when it could
// only be written to stderr. Every box's text also goes to the logger.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// Where message-box texts are logged ("caption: text"); null for none.
using MessageBoxLogger = void (*)(const char* line);
void SetMessageBoxLogger(MessageBoxLogger logger);

}  // namespace win
