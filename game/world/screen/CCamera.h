#pragma once
// CCamera: the garden's camera, one process-wide world point (pixels) shown
// at the centre (400, 300) of the 800 x 600 view onto the 1600 x 1600
// garden. The garden screen creates it when it is constructed and destroys
// it in its teardown, keeping the pointer meanwhile. Main thread only.
#include "engine/foundation/TVec.h"

class CCamera {
public:
    // A new camera at (400, 300), registered as the singleton. A second call
    // registers the new one; the first stays with whoever holds it.
    static TVec2* Create();
    // The registered camera, or null.
    static TVec2* Instance();
    // Frees the registered camera and clears it; nothing when none exists.
    static void Destroy();
    // Garden reset: the camera goes with the garden.
    static void Reset() { Destroy(); }
    // world point - camera + (400, 300); the camera counts as (400, 300)
    // while none exists.
    static TVec2 WorldToScreen(const TVec2& world);
};
