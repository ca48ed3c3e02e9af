#pragma once
// ViewCamera: the camera as the garden screen drives it: the camera's
// position, whether it moved in the last tick (the gardener's states read
// it), and the scrolling values (CCameraValues) the screen reads from its
// values file.
#include "engine/foundation/TVec.h"
#include "game/world/values/CCameraValues.h"

struct ViewCamera : CCameraValues {
    // The camera singleton's position (CCamera); the screen's centre
    // (400, 300) shows it.
    TVec2* camera = nullptr;
    // The camera moved during the last tick.
    bool moving = false;
    // The scroll's per-axis moving flags and the camera at the end of the
    // previous scroll.
    bool scrollMoving[2] = {false, false};
    bool scrollStarted = false;
    TVec2 scrollLast;
};
