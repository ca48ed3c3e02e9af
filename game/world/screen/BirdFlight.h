#pragma once
// BirdFlight: the bird that now and then crosses the garden, and when: the
// bird, whether it is crossing, from which edge, how fast, and the interval
// ("minBirdInterval", "maxBirdInterval") between two crossings.
#include <cstdint>

class CAnimalBase;

struct BirdFlight {
    // The bird (created and destroyed with the garden screen).
    CAnimalBase* bird = nullptr;
    bool flying = false;
    // When the bird next starts to cross the garden (game clock).
    int32_t nextTime = 0;
    int32_t direction = 0;  // 1 left to right, 2 right to left
    int32_t minInterval = 0;
    int32_t maxInterval = 0;
    int32_t speed = 0;  // pixels per update
};
