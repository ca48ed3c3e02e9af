#pragma once
// DrawOrder: where the garden's draw pass puts each picture among the
// others, front to back. The draw pass (game/world/screen/CGameWindowDraw.cpp)
// draws by it, and the aim (GardenAim) reads it to find the front picture
// at a point: both follow the one order, so the picture the player sees in
// front is the one his click is for.
#include <compare>
#include <cstdint>

#include "engine/foundation/TRect.h"

class CGameWindowState;
class CItem;

class DrawOrder {
public:
    explicit DrawOrder(CGameWindowState& garden) : mGarden(garden) {}

    // Where the draw pass puts an item's picture among the others, compared
    // front to back: its row (-1: flat on the ground, drawn before every
    // row), the pass over the row (0: what stands in it, 1: the buildings
    // drawn after the row's people, 2: balloons, tools and litter brought
    // over those buildings), its column, and last what a cell draws (0:
    // the item, 1: a plant's balloons over it).
    struct Place {
        int32_t row = -1, pass = 0, column = 0, layer = 0;
        auto operator<=>(const Place&) const = default;
    };
    // The pass after a row's buildings where the pictures lifted over a
    // crown are drawn is 2; balloons lifted there, and a tree's own, come
    // after them in pass 3, so nothing lying in the garden hides them.
    static constexpr int32_t kBalloonPass = 3;
    // Rows below and columns left of a cell searched for an item whose
    // picture covers it.
    static constexpr int32_t kPictureReach = 4;
    // Rows below and columns to either side of a point searched for a tree
    // whose picture covers it.
    static constexpr int32_t kTreeRise = 11;
    static constexpr int32_t kTreeSide = 6;

    // Whether the row pass draws the item standing in its cell. Holes,
    // roads, the entry and young flowers, bushes and lawn lie flat: the
    // ground pass has drawn them. Fixed structures, the well, stores and
    // irrigation are drawn after the people of their row.
    static bool StandsInRowPass(const CItem* item);
    // Buildings the row pass draws after the people of their row.
    static bool DrawnAfterRowPeople(const CItem* item);

    static Place PlaceOf(const CItem* item, int32_t column, int32_t row);
    // The row after whose buildings a picture drawn at `own` (of `self`,
    // standing on the cell) is drawn again because a building or a tree
    // drawn after it covers its rectangle; -1 when none does.
    int32_t CoverRow(const CItem* self, const TRect& picture, const Place& own, int32_t column, int32_t row);
    // A plant's balloons hang over it at its own depth, but never under a
    // building or another tree: the row after whose buildings they are
    // drawn when a building or tree drawn after the plant covers them,
    // else -1.
    int32_t BalloonCoverRow(const CItem* plant, int32_t column, int32_t row);
    Place BalloonPlace(const CItem* plant, int32_t column, int32_t row);
    // What the player picks up with a click, a tool or litter lying in the
    // garden (with litter's balloon), is never hidden under a tree's crown
    // or a building drawn after it: the row after whose buildings it is
    // drawn when one covers it, else -1 (also for any other item).
    int32_t LyingCoverRow(const CItem* item, int32_t column, int32_t row);
    // Where the draw pass puts such an item's picture: PlaceOf's place when
    // nothing covers it.
    Place LyingPlace(const CItem* item, int32_t column, int32_t row);
    // Litter's balloon is drawn with the buildings after its row's people,
    // or with the litter where that is drawn over what covers it.
    Place LitterBalloonPlace(const CItem* litter, int32_t column, int32_t row);

private:
    CGameWindowState& mGarden;
};
