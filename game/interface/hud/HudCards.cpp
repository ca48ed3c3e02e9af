// Placing a floating HUD piece clear of the cards drawn over it.
#include "game/interface/hud/HudCards.h"

#include <algorithm>

#include "engine/ui/TWindow.h"
#include "game/interface/hud/HudWidgets.h"

namespace hudcards {

namespace {

// The room a piece moved aside leaves between itself and the card.
constexpr int32_t kCardGap = 4;

// Both tests are strict, so two rectangles that only share an edge do not overlap. A piece placed
// exactly against a card therefore counts as clear of it.
bool Overlap(const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

std::vector<TRect> CardsOnScreen(const TRect* messageCard) {
    std::vector<TRect> cards;
    // The message card comes first, then the tutorial's panel. The panel counts only while it has
    // its shown flag, and its area takes in its shown widgets through ShownArea.
    if (messageCard) cards.push_back(*messageCard);
    const TWindow* tutorial = hudwidgets::FindInGarden("TutorialWindow");
    if (tutorial && tutorial->HasFlag(kWindowShown)) cards.push_back(hudwidgets::ShownArea(*tutorial));
    return cards;
}

TPoint ClearOf(const TRect& wanted, const TRect& area, const std::vector<TRect>& covers) {
    const TPoint corner{wanted.left, wanted.top};
    auto covered = [&](const TRect& place) {
        return std::any_of(covers.begin(), covers.end(), [&](const TRect& c) { return Overlap(c, place); });
    };
    if (!covered(wanted)) return corner;
    const int32_t width = wanted.right - wanted.left, height = wanted.bottom - wanted.top;
    // The wanted corner's own x and y stay as candidates, so a place on the same line or column
    // can win. Each cover adds its four sides, kCardGap apart: a cover with right 200 gives x 204,
    // and one with left 100 gives x 46 for a piece 50 wide.
    std::vector<int32_t> xs{wanted.left}, ys{wanted.top};
    for (const TRect& c : covers) {
        xs.push_back(c.right + kCardGap);
        xs.push_back(c.left - kCardGap - width);
        ys.push_back(c.bottom + kCardGap);
        ys.push_back(c.top - kCardGap - height);
    }
    TPoint best = corner;
    int64_t bestDistance = -1;
    for (const int32_t x : xs)
        for (const int32_t y : ys) {
            const TRect place(x, y, x + width, y + height);
            // A candidate must lie wholly inside the area; one that reaches past any edge is
            // dropped before the cover test.
            if (x < area.left || y < area.top || place.right > area.right || place.bottom > area.bottom) continue;
            if (covered(place)) continue;
            const int64_t dx = x - corner.x, dy = y - corner.y;
            const int64_t distance = dx * dx + dy * dy;
            // Squared distances are taken in 64 bits so large offsets cannot overflow.
            // bestDistance -1 means nothing found yet, so with no clear place the wanted corner
            // comes back. On a tie the first candidate found is kept.
            if (bestDistance < 0 || distance < bestDistance) {
                best = TPoint{x, y};
                bestDistance = distance;
            }
        }
    return best;
}

}  // namespace hudcards
