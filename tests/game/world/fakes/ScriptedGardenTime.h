#pragma once
// A garden time source for tests: the clock and the frame length are
// fields the test sets, and every RandomInt answers the next scripted roll.
// A draw with no roll left, or a roll outside the draw's bounds, fails the
// running test (and answers the low bound so the code under test goes on).
// Install() makes it the garden's time source; the destructor restores the
// garden's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/world/screen/CGardenTime.h"

namespace worldtest {

class ScriptedGardenTime final : public CGardenTime {
public:
    ~ScriptedGardenTime() override {
        if (mInstalled) CGardenTime::Set(nullptr);
    }
    void Install() {
        CGardenTime::Set(this);
        mInstalled = true;
    }

    int32_t GetGameClock() override { return clock; }
    int32_t GetFrameTime() override { return frame; }
    int32_t RandomInt(int32_t lo, int32_t hi) override {
        if (hi < lo) std::swap(lo, hi);
        draws.emplace_back(lo, hi);
        if (rolls.empty()) {
            ADD_FAILURE() << "RandomInt(" << lo << ", " << hi << ") called with no scripted roll left";
            return lo;
        }
        const int32_t roll = rolls.front();
        rolls.pop_front();
        if (roll < lo || roll > hi) {
            ADD_FAILURE() << "scripted roll " << roll << " outside RandomInt(" << lo << ", " << hi << ")";
            return lo;
        }
        return roll;
    }

    // Queues rolls for the next draws, in order.
    void Push(std::initializer_list<int32_t> values) { rolls.insert(rolls.end(), values); }
    // Advances the clock by ms and makes it this frame's length.
    void Advance(int32_t ms) {
        clock += ms;
        frame = ms;
    }

    int32_t clock = 0;
    int32_t frame = 0;
    std::deque<int32_t> rolls;
    // The bounds of every draw, in order.
    std::vector<std::pair<int32_t, int32_t>> draws;

private:
    bool mInstalled = false;
};

}  // namespace worldtest
