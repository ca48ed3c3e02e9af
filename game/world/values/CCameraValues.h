#pragma once
// CCameraValues: the camera's scrolling values of
// "scripts/values/gameWindowValues.lua", table "GameWindow"."Camera"
// (scrolling uses the acceleration and the distance limit).
#include <cstdint>

struct CCameraValues {
    int32_t acelerationCam = 0;
    int32_t speedCam = 0;
    int32_t maxSpeedCam = 0;
    int32_t distLimitCam = 0;
    int32_t speedMaxTimeCam = 0;
    int32_t initMaxTimeCamX = 0;
    int32_t initMaxTimeCamY = 0;
};
