#pragma once
// The parsed description of an animation: frame rectangles in one image
// with registration points, optional per-frame transforms and opacity,
// named anchor points, and the text of the animation's Lua script. Read from
// an XML "sequence" or a packed ".anm" file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"

// A named point of a frame, in pixels as the description gives it.
struct TFrameAnchor {
    TString name;
    int32_t x = 0;
    int32_t y = 0;
};

// One frame. A transform whose a equals kNoTransform is never applied.
struct TAnimationFrame {
    static constexpr float kNoTransform = -10000000.0f;

    bool HasTransform() const { return a != kNoTransform; }

    TString name;
    int32_t x = 0, y = 0, width = 0, height = 0;
    // The frame point placed at the sprite's position, from the rectangle's
    // top-left.
    int32_t regX = 0, regY = 0;
    std::vector<TFrameAnchor> anchors;
    // Rows (a, b, 0), (c, d, 0), (tx, ty, 1).
    float a = kNoTransform, b = 0, c = 0, d = 0, tx = 0, ty = 0;
    float alpha = 1.0f;
};

struct TAnimationData {
    // Reads a packed ".anm" description from memory. Counts and string
    // lengths are checked against the bytes there; a bad file is refused
    // with a log line naming it. Without a script section the default
    // script is made.
    bool ReadAnm(const unsigned char* bytes, size_t size, const char* fileName);
    // "function DoAnim()", "delay(60);", "frames{1,...,n};", "end".
    void MakeDefaultScript();
    int GetFrameCount() const { return int(frames.size()); }
    // The current frame, or null when it is outside the frames.
    const TAnimationFrame* CurrentFrame() const;

    TString sequenceName;
    TString source;
    TString animationName;
    TString imageName;
    TString maskName;
    TString directory;
    TString script;
    int32_t maxFrameWidth = 0, maxFrameHeight = 0;
    int32_t currentFrame = 0;
    int32_t imageRegX = 0, imageRegY = 0;
    int32_t imageWidth = 0, imageHeight = 0;
    std::vector<TAnimationFrame> frames;
};
