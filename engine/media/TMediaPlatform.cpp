#include "engine/media/TMediaPlatform.h"

#include "engine/foundation/TEngineLinks.h"
#include "engine/foundation/TPlatform.h"

namespace media {

TPlatformImpl* PlatformImpl() {
    TPlatform* platform = TPlatform::Get();
    return platform ? platform->GetImpl() : nullptr;
}

bool AppActive() { return PlatformImpl() && PlatformImpl()->IsAppActive(); }

bool WindowReady() {
    TPlatformImpl* impl = PlatformImpl();
    return impl && impl->IsWindowActive() && !impl->IsHidden();
}

win::HWND GameWindow() { return PlatformImpl() ? PlatformImpl()->GetWindow() : nullptr; }

bool Hosted() { return PlatformImpl() && PlatformImpl()->IsHosted(); }

win::HWND HostWindow() { return PlatformImpl() ? PlatformImpl()->GetExternalParent() : nullptr; }

TVec2 ViewportScale() { return PlatformImpl() ? PlatformImpl()->GetViewportScaleVector() : TVec2(1.0f, 1.0f); }

float ViewportScaleX() {
    const float scale = ViewportScale().x;
    return scale > 0.0f ? scale : 1.0f;
}

void SetViewportScale(const TVec2& scale) {
    if (TPlatformImpl* impl = PlatformImpl()) impl->SetViewportScale(scale);
}

void InvalidateWindows() {
    if (TWindowManagerHooks* manager = TWindowManagerHooks::Get()) manager->Invalidate();
}

bool InDrawPass() {
    TWindowManagerHooks* manager = TWindowManagerHooks::Get();
    return manager && manager->IsInDrawPass();
}

bool MoviePlaying() {
    TWindowManagerHooks* manager = TWindowManagerHooks::Get();
    return manager && manager->IsMoviePlaying();
}

}  // namespace media
