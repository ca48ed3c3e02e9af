#pragma once
// CTutorialRun: the tutorial values that outlive one step but belong to one
// garden: the step the driver last showed, the target gate of
// CheckTutorialCell (the step and count of the last accepted click, and
// whether a click may still be accepted), and the target of the last click
// the garden click let through. They are kept apart from the garden state
// because the garden's inputs and driver share them; ResetGarden forgets
// them, so a second garden's tutorial starts like the first and compares no
// cell of a freed grid. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"

class CMapCell;

struct CTutorialRun {
    // The step UpdateTutorial last showed; "None" until its first run.
    TString lastShownStep = TString("None");
    // The step shown last has ended through its last action (AdvanceTutorial
    // began the next one), so its window goes when the next step shows.
    bool stepEnded = false;
    // Where the step shown put the arrow and the point effect (HUD pixels),
    // and how far the driver has moved both off that place to keep the ring
    // over the plant to water.
    TVec2 arrowAt, ringAt, ringShift;
    // acceptedStep / acceptedCount are taken from the garden on the first
    // check (acceptedSet false until then).
    bool acceptedSet = false;
    TString acceptedStep;
    int32_t acceptedCount = 0;
    bool targetGateOpen = true;
    // The tutorial target of the last click let through the click gate.
    CMapCell* lastClickTarget = nullptr;
    // The step and the highest action of it whose order the gardener has
    // been given (it may run ahead of the actions done: a quick hand orders
    // the next targets of a run of like orders while he works), and the
    // action whose target the ring and the arrow mark when they run ahead
    // of the step's count (0: they mark the count's own target), with that
    // target.
    TString orderedStep;
    int32_t orderedCount = 0;
    int32_t ringCount = 0;
    CMapCell* ringCell = nullptr;
    // The target gate as it stood before the click the gate let through
    // last, put back when the command entry refuses that click.
    struct Gate {
        bool acceptedSet = false;
        TString acceptedStep;
        int32_t acceptedCount = 0;
        bool targetGateOpen = true;
        CMapCell* lastClickTarget = nullptr;
        TString orderedStep;
        int32_t orderedCount = 0;
    } beforeDirectClick;
    // The garden clicks kept while the gardener carried out the step's
    // accepted order (the next target is set only when it is done), oldest
    // first: each click's world point, the cell it selected, and the step
    // and count it waits to see changed before it is given again.
    struct KeptClick {
        TVec2 world;
        CMapCell* cell = nullptr;
        TString step;
        int32_t count = 0;
    };
    std::vector<KeptClick> keptClicks;
    // TakeKeptClick handed out a kept click for the click gate to judge
    // next.
    bool givingKeptClick = false;
    // The click the gate judged last was a kept one given again (its
    // refusal's log line says so).
    bool judgingKeptClick = false;
    // The cell and the game clock of the last new garden click the gate
    // judged (a second click on its tile soon after is the other half of a
    // double click).
    CMapCell* lastClickCell = nullptr;
    int32_t lastClickAt = 0;

    // The values of the current garden.
    static CTutorialRun& Instance();
    // The garden ended: back to the values of a fresh start.
    static void Reset();
};
