/*
 * Formats DirectX failures into one log line, and tells the platform first when the result is
 * out-of-video-memory.
 */
#include "engine/media/TDxError.h"

#include "engine/foundation/TLog.h"
#include "engine/foundation/TString.h"
#include "engine/media/TPlatformData.h"
#include "platform/directx/DxTypes.h"

void ReportOutOfVideoMemory() {
    if (TPlatformData* data = TPlatformData::Get()) data->OutOfVideoMemory();
}

void LogDxError(int32_t result, const char* source, int site) {
    // The source name becomes the file text: "dxtexturedata" gives ".\dxtexturedata.cpp".
    LogDxErrorAt(result, (TString(".\\") + source + ".cpp").CStr(), site);
}

void LogDxErrorAt(int32_t result, const char* file, int line) {
    if (result == dx::DDERR_OUTOFVIDEOMEMORY) ReportOutOfVideoMemory();
    Log("DX Error: %s (0x%x), File %s, Line %d", "", static_cast<unsigned>(result), file, line);
}
