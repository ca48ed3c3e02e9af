#pragma once
// A command's check: allowed at a cost, or the reason why not. The player's
// commands (GardenCommands) and the gardener's tool actions (ToolCommands)
// answer with it. Callers compare a reason with its constant by address:
// each constant is one array for the whole program (inline), where a
// pointer to a literal may differ from one file to the next.
#include <cstdint>

// A check's answer.
struct CCommandCheck {
    bool ok = false;
    // The money the run takes (negative: the money it gives back).
    int32_t cost = 0;
    // Why not (null when allowed).
    const char* reason = nullptr;
    // The reason is a warning key the HUD shows ("PutDownFirst", "Occupied",
    // ...); other reasons pass without a word.
    bool warn = false;
};

namespace commands {

// Refusals any command may give: nothing to act on; a tutorial step that
// waits for something else; the gardener has an order on the cell.
inline constexpr char kNothingThere[] = "NothingThere";
inline constexpr char kTutorialStep[] = "TutorialStep";
inline constexpr char kOrderWaits[] = "OrderWaits";

// A check's two answers: refused for the reason (warn: the HUD shows it),
// or allowed at the cost.
inline CCommandCheck Refused(const char* reason, bool warn = false) {
    CCommandCheck check;
    check.reason = reason;
    check.warn = warn;
    return check;
}

inline CCommandCheck Allowed(int32_t cost) {
    CCommandCheck check;
    check.ok = true;
    check.cost = cost;
    return check;
}

}  // namespace commands
