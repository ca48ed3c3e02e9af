#pragma once
// Starting programs and opening addresses. Nothing goes through a shell:
// programs get an argv. Only web addresses (http, https) are opened.
#include "platform/win32/Win32Window.h"

namespace win {

// Result above 32 means success, as ShellExecute reports it.
using HINSTANCE_RESULT = intptr_t;
constexpr intptr_t SE_ERR_FNF = 2;
constexpr intptr_t SE_ERR_ACCESSDENIED = 5;
constexpr intptr_t SE_ERR_NOASSOC = 31;

// verb "open" only. With file an http or https address (parameters null or
// empty): the desktop's browser opens it (xdg-open). With file a program:
// the program runs with parameters as its one argument, which must be an
// http or https address. "iexplore.exe" stands for the desktop's browser.
// Anything else is refused with SE_ERR_NOASSOC or SE_ERR_ACCESSDENIED.
HINSTANCE_RESULT ShellExecuteA(HWND hwnd, const char* verb, const char* file, const char* parameters,
                               const char* directory, int showCommand);

// True for an absolute http:// or https:// address without control characters.
bool IsWebAddress(const char* address);

// Program used for the desktop's browser (tests point it elsewhere).
void SetBrowserProgram(const char* program);

}  // namespace win
