/*
 * Holds the process-wide platform pointer, the command line and the asset root. It also forwards
 * TPlatform's time, random and mouse queries to its TPlatformImpl.
 */
#include "engine/foundation/TPlatform.h"

#include <cstring>

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TEngineLinks.h"
#include "platform/win32/Win32Time.h"

namespace {
TPlatform* gPlatform = nullptr;
TString gCommandLine;
TString gAssetRoot;
}  // namespace

const char* GetCommandLineText() { return gCommandLine.CStr(); }
// A null text is stored as an empty one.
void SetCommandLineText(const char* text) { gCommandLine = TString(text ? text : ""); }
bool HasPqOption() { return strstr(GetCommandLineText(), "-pq=") != nullptr; }

TString GetAssetRoot() { return gAssetRoot; }
void SetAssetRoot(TString folder) { gAssetRoot = folder; }

TPlatform::TPlatform(TPlatformImpl* impl) : mImpl(nullptr) {
    // Set first, so that code run during construction already finds it.
    gPlatform = this;
    mImpl = impl;
    // The engine initialisation runs only after both the instance pointer and mImpl are set.
    InitEngine();
}

// The engine teardown (TPlatformInit.cpp) clears the instance pointer at its
// step, through ClearInstance.
TPlatform::~TPlatform() { TeardownEngine(); }

void TPlatform::ClearInstance() { gPlatform = nullptr; }

TPlatform* TPlatform::Get() { return gPlatform; }

uint32_t TPlatform::GetTime() const {
    TGameStateHooks* state = TGameStateHooks::Get();
    const uint32_t held = state ? state->GetHostWaitTime() : 0;
    // The 32-bit unsigned arithmetic wraps modulo 2^32, so the elapsed time stays right even after
    // timeGetTime wraps. The host's wait time, which is 0 without game-state hooks, is subtracted.
    return win::timeGetTime() + mImpl->mTimeOffset - mImpl->mStartTime - held;
}

void TPlatform::Sleep(uint32_t ms) { win::Sleep(ms); }

uint32_t TPlatform::Random() { return mImpl->mRandom.Next(); }

void TPlatform::CreateGuid(uint32_t out[4]) { ::CreateGuid(out); }

int TPlatform::GetMouseMode() const { return mImpl->mMouseMode; }

TAssetManager* TPlatform::GetAssetManager() const { return mImpl ? mImpl->mAssetManager : nullptr; }
