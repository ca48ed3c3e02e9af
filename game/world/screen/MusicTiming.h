#pragma once
// MusicTiming: when the garden's next music track starts, and "musicTime",
// the pause between two tracks.
#include <cstdint>

struct MusicTiming {
    int32_t musicTime = 0;
    int32_t nextTrackTime = 0;
};
