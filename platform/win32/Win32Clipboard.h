#pragma once
// The clipboard over SDL's (UTF-8) clipboard, with global memory blocks as
// the data handles. CF_TEXT holds the bytes as given (the engine's UTF-8);
// CF_UNICODETEXT holds UTF-16. Either form set is readable in both.
#include "platform/win32/Win32Window.h"

#include <cstddef>

namespace win {

using HGLOBAL = HANDLE;
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
size_t GlobalSize(HGLOBAL mem);
HGLOBAL GlobalFree(HGLOBAL mem);  // null on success

// Fails while another owner has it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Takes ownership of the block; the text ends at its first zero (or the block's end).
HANDLE SetClipboardData(UINT format, HANDLE mem);
// A block owned by the clipboard, valid until it is closed.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

}  // namespace win
