#pragma once
// TutorialProgress: where the player is in the tutorial: whether it runs,
// the current step with the actions it needs and those done, the cell it
// points at, the delayed reveal of its window and the skip prompt. The
// steps' table and driver interpret it (CGameWindowStateTutorial.cpp).
#include <cstdint>

#include "engine/foundation/TString.h"

class CMapCell;

struct TutorialProgress {
    // The tutorial runs; a new garden starts in it at "Welcome".
    bool on = true;
    TString step = TString("Welcome");
    // Actions done in the current step, and actions the step needs.
    int32_t count = 1;
    int32_t required = 1;
    // The cell the tutorial points at (a 2 x 2 occupant's anchor).
    CMapCell* cell = nullptr;
    // The window shows again at revealTime when revealPending.
    int32_t revealTime = 0;
    bool revealPending = false;
    // The tutorial window asks whether to skip the tutorial.
    bool skipPromptMode = false;
};
