#pragma once
// A game-clock time as minutes and seconds of garden time, for the log
// lines that name when something happened in the garden ("12:05").
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace gardenclock {

inline std::string MinutesText(int32_t clock) {
    const int32_t seconds = std::max(clock, 0) / 1000;
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace gardenclock
