#pragma once
// CMovePath: the route record of one mover. The gardener, every visitor,
// every animal and the path manager each embed one; a mover copies its path
// into the path manager's work path before asking for a route and copies
// the result back. Waypoints are cells (column, row as floats). Copies field
// by field, the waypoint list included. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TVec.h"

struct CMovePath {
    // Path status values.
    static constexpr int32_t kWalking = 0;
    static constexpr int32_t kStop = 2;  // the mover must stop and decide again

    bool idle = false;          // reset: holds no walk
    bool blockedAhead = false;  // blocked ground ahead of the walk
    bool arrived = false;       // the straight line reached the goal or could not move
    int32_t spareWord = 0;      // cleared by every reset
    int32_t current = 0;        // waypoint being walked to
    int32_t last = -1;          // last waypoint; -1 for none
    int32_t status = kWalking;
    TVec2 startPoint;
    TVec2 resetPoint;                      // a reset copies startPoint here
    int32_t moverWords[4] = {0, 0, 0, 0};  // the movers' own
    int32_t counter = 1;                   // the movers' own; 1 after a reset
    std::vector<TVec2> waypoints;
    TVec2 targetPoint;  // set by the movers; (0, 0) after a reset
};
