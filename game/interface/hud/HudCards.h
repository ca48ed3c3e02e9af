#pragma once
// The cards drawn over the HUD's floating pieces (the warning bubble over
// the gardener, the dig-or-drop question beside him): the message card with
// its icon and the tutorial's panel. A floating piece makes way for them,
// standing at the nearest place clear of every card while one would hide
// it; the bubble goes back over the gardener once they are gone, the
// question's buttons (which the player may be aiming at by then) stay
// where they were sent. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TRect.h"

namespace hudcards {

// The screen rectangles of the cards on screen now (none: empty): the
// message card with its icon when `messageCard` is given (the messages' own
// CardArea) and the tutorial's panel while it shows.
std::vector<TRect> CardsOnScreen(const TRect* messageCard);
// The top-left corner nearest to the one of `wanted` at which a piece of
// its size lies whole in `area` and overlaps none of `covers`: the wanted
// place itself when nothing covers it, else on its line or column or just
// beside a cover. With no such place, the wanted corner. All rectangles in
// the same frame (the screen's).
TPoint ClearOf(const TRect& wanted, const TRect& area, const std::vector<TRect>& covers);

}  // namespace hudcards
