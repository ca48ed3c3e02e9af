/*
 * Wraps the comparison entry of a loaded collation library together with its module handle, so the
 * module is freed when the wrapper is destroyed. LoadCollateHandler returns a heap object only
 * when both the library and its entry are found.
 */
#include "engine/foundation/TCollate.h"

#include <string>

#include "platform/win32/Win32Module.h"

TDllCollateHandler::TDllCollateHandler(void* module, TCollateFunction collate)
    : mModule(new void*(module)), mCollate(collate) {}

TDllCollateHandler::TDllCollateHandler(TDllCollateHandler&& other) noexcept
    : mModule(new void*(*other.mModule)), mCollate(other.mCollate) {
    *other.mModule = nullptr;
}

TDllCollateHandler::~TDllCollateHandler() {
    if (*mModule) win::FreeLibrary(*mModule);
    delete mModule;
}

TDllCollateHandler* LoadCollateHandler() {
    // Only from the executable's own folder, never from the current folder.
    std::string folder = win::GetModuleFolder();
    if (folder.empty()) return nullptr;
    std::string path = folder + "nblocale.dll";
    win::HMODULE module = win::LoadLibraryA(path.c_str());
    if (!module) return nullptr;
    win::FARPROC proc = win::GetProcAddress(module, "nbCollate");
    if (!proc) {
        // The entry is missing, so the module is released here; otherwise nothing would ever free
        // it.
        win::FreeLibrary(module);
        return nullptr;
    }
    return new TDllCollateHandler(module, reinterpret_cast<TCollateFunction>(proc));
}
