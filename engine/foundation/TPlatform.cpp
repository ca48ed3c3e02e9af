#include "engine/foundation/TPlatform.h"

#include "engine/foundation/TSettings.h"

namespace {
TPlatform* gPlatform = nullptr;
}  // namespace

TPlatform::TPlatform(TPlatformImpl* impl) : mImpl(nullptr) {
    // Set first, so that code run during construction already finds it.
    gPlatform = this;
    mImpl = impl;
}

TPlatform::~TPlatform() {
    gPlatform = nullptr;
    delete mImpl;
    mImpl = nullptr;
    ClearSettings();
}

TPlatform* TPlatform::Get() { return gPlatform; }

void TPlatformImpl::OnSettingChanged(TString key, TString value) {
    if (key == TString("viewportscale")) {
        mViewportScale.x = value.ToFloat();
    }
    // "vsync" belongs to the display handler, which reads the setting itself
    // when it sets up the display.
}
