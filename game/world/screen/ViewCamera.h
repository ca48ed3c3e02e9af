#pragma once
// ViewCamera: the camera as the garden screen drives it: the camera's
// position, whether it moved in the last tick (the gardener's states read
// it), and the scrolling values of "scripts/values/gameWindowValues.lua";
// scrolling uses the acceleration and the distance limit.
#include <cstdint>

#include "engine/foundation/TVec.h"

struct ViewCamera {
    // The camera singleton's position (CCamera); the screen's centre
    // (400, 300) shows it.
    TVec2* camera = nullptr;
    // The camera moved during the last tick.
    bool moving = false;
    // "acelerationCam", "speedCam", "maxSpeedCam", "distLimitCam",
    // "speedMaxTimeCam", "initMaxTimeCamX", "initMaxTimeCamY".
    int32_t acelerationCam = 0;
    int32_t speedCam = 0;
    int32_t maxSpeedCam = 0;
    int32_t distLimitCam = 0;
    int32_t speedMaxTimeCam = 0;
    int32_t initMaxTimeCamX = 0;
    int32_t initMaxTimeCamY = 0;
};
