#include "engine/media/TDxError.h"

#include "engine/foundation/TLog.h"
#include "engine/media/TPlatformData.h"
#include "platform/directx/DxTypes.h"

void ReportOutOfVideoMemory() {
    if (TPlatformData* data = TPlatformData::Get()) data->OutOfVideoMemory();
}

void LogDxError(int32_t result, const char* source, int site) {
    if (result == dx::DDERR_OUTOFVIDEOMEMORY) ReportOutOfVideoMemory();
    Log("DX Error: %s (0x%x), File .\\%s.cpp, Line %d", "", static_cast<unsigned>(result), source, site);
}
