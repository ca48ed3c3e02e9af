#pragma once
// The display code's DirectX error line: "DX Error: %s (0x%x), File %s,
// Line %d" with an empty name, the result, the part's source file and a fixed
// site number. An out-of-video-memory result is first reported to the
// platform, which reconfigures the display for low video memory.
#include <cstdint>

void LogDxError(int32_t result, const char* source, int site);
// The same line with the file text given whole (the sound manager's is
// ".\\soundmanager").
void LogDxErrorAt(int32_t result, const char* file, int line);

// Tells the display back end that video memory ran out (no-op before it
// exists).
void ReportOutOfVideoMemory();
