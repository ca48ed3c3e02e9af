#pragma once
// The built-in mouse cursor image, readable as the memory file
// "__systemcursor__.png" once registered.
#include <cstdint>

constexpr const char* kSystemCursorName = "__systemcursor__.png";

// Makes the built-in image readable under kSystemCursorName unless a file of
// that name already exists. The file system start calls it first.
void RegisterSystemCursor();

// The image's PNG bytes.
const unsigned char* GetSystemCursorPng(uint32_t* size);
