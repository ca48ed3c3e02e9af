// CCamera: the camera singleton.
#include "game/world/screen/CCamera.h"

#include "game/shell/QuelGardenView.h"
#include "game/world/grid/GardenGeometry.h"

namespace {
// The registered camera: null before Create and again after Destroy.
TVec2* gCamera = nullptr;
}

TVec2* CCamera::Create() {
    gCamera = new TVec2(garden::kViewCentreX, garden::kViewCentreY);
    return gCamera;
}

TVec2* CCamera::Instance() { return gCamera; }

void CCamera::Destroy() {
    delete gCamera;
    gCamera = nullptr;
}

TVec2 CCamera::WorldToScreen(const TVec2& world) {
    const TVec2 centre(garden::kViewCentreX, garden::kViewCentreY);
    // With no camera the view centre stands in, so a world point maps as if the camera sat at
    // (400, 300).
    return Quel::WorldToScreen(world, gCamera ? *gCamera : centre);
}
