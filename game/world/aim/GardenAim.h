#pragma once
// GardenAim: what the player points at in the garden. A grown bed is a
// thicket: flowers' heads rise over the cells of the tile above theirs and
// their balloons over the next ones, trees' crowns over whatever stands
// behind them, so the cell under the pointer often belongs to another plant
// than the one the player sees there. The aim looks at the pictures drawn at
// a point, in the draw pass's order (DrawOrder), and names what a click
// there acts on with the gardener's tool.
//
// It is worked out once for each pointer event, from that event's own point
// (At: every move the garden hears, every press, every click, and each tick
// for the resting pointer, as the garden changes under it), and that one
// answer (PointerAim) is what the hover mark shows, what the world
// controller and the HUD's hover read, what the tutorial's gates judge and
// what the click's command works on: the click takes its press's aim.
//
// Owned by the garden screen (CGameWindow::aim), which hands it its events;
// it reads the garden's shared state (the cells, the items' pictures, the
// pointer's modes) and writes only its own answers, the world controller's
// pointer (pointerOverTarget, the pointer's point), the HUD's hover mark
// (through CPointerLink) and the draw pass's notes in PointerInput (the
// see-through spot, the pointed balloon, the aimed tree).
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TVec.h"
#include "game/world/aim/DrawOrder.h"
#include "game/world/aim/PointerAim.h"

class CGameWindowState;
class CItemPlant;
class CMapCell;
namespace Quel {
class Sprite;
}

class GardenAim {
public:
    explicit GardenAim(CGameWindowState& garden) : mGarden(garden) {}

    // The pointer's aim now, and the aim of the press whose click has not
    // yet come (invalid when none): the click is judged by it, whatever the
    // garden did between the press and the release.
    PointerAim current;
    PointerAim pressed;

    // Works out the aim at a world point, once for the pointer event there
    // (the screen point it came from in `screen`), keeps it as `current`
    // and hands it on (Show).
    const PointerAim& At(const TVec2& world, const TPoint& screen, bool withHover);
    // Hands an aim to the world controller (whether the pointer is over
    // something the gardener's tool may act on, and its point) and keeps it
    // as `current`; with withHover the HUD's hover mark follows it at once
    // too (the tick leaves that to the HUD's own update).
    void Show(const PointerAim& shown, bool withHover);

    // The world point a click at `world` works on: with the watering can or
    // the shovel as the tool a click now works with, the centre of
    // ToolTargetAt's cell, or of the item drawn in front there that keeps
    // the click; with the garbage bag, the centre of the litter's cell
    // ToolTargetAt finds; with bricks, the broken path whose balloon shows
    // there; where none finds a cell, the centre of PictureCellAt's cell (a
    // picture reaching over the lawn, its clear parts too); otherwise (and
    // in drag or delete mode) the point itself.
    TVec2 AimedPoint(const TVec2& world);
    // Where a click with the tool of that category aims: with the watering
    // can, the cell holding the plant the player sees at the world point:
    // the front picture drawn there among plants, their balloons, tree
    // trunks, tools and buildings (a tool or a building in front keeps the
    // click: null, its cell in `keeper`; a dead plant's cell is where the
    // click says it is dead); where none shows, by the tiles and the
    // pictures' rectangles: the living plant of the tile there, else the
    // front thirst balloon where no other living plant's picture reaches,
    // else over a dead plant or lawn the front living flower's or bush's
    // picture; null when none, or on a tool's or building's cell. With the
    // shovel, the cell holding the flower, bush, high grass or tree, living
    // or dead, whose picture or balloon (a tree's trunk or balloon) is the
    // front picture drawn at the world point; with the garbage bag, the cell
    // of the litter whose piece or balloon is the front picture drawn there
    // (a tool or building in front, for the shovel litter too, keeps the
    // click); for the shovel and the bag null where none shows.
    CMapCell* ToolTargetAt(int32_t wx, int32_t wy, int32_t tool, CMapCell** keeper);
    CMapCell* WaterTargetAt(int32_t wx, int32_t wy, CMapCell** keeper = nullptr);
    // The anchor cell of the tool, litter or building whose picture covers
    // the world point when the cell there holds no item of its own (empty
    // grass, or another cell of a larger item); null otherwise.
    CMapCell* PictureCellAt(int32_t wx, int32_t wy);
    // The balloon whose own pixel is the front picture drawn at the world
    // point (a plant's balloon, litter's), in front of every flower, bush,
    // piece of litter and standing tool or building there; null when none.
    const Quel::Sprite* PointedBalloonAt(int32_t wx, int32_t wy);
    // The top left cell of the broken path whose "mend me" balloon shows its
    // own pixel at the world point; null when none does.
    CMapCell* BrokenPathBalloonAt(int32_t wx, int32_t wy);

    // The anchor cell of the tree whose trunk shows at the world point: the
    // front picture there is a tree's (its own pixel, not the lawn around
    // it) and the point lies below that tree's crown. Null over a crown,
    // where it hides what stands behind it, and away from trees.
    CMapCell* TreeTrunkAt(int32_t wx, int32_t wy);
    // The anchor cell of the tree whose picture is in front at the world
    // point, its crown or its trunk; null away from trees. The answer for a
    // point stands a moment (kTrunkLookMs): each look is a read-back from
    // the renderer.
    CMapCell* TreePictureAt(int32_t wx, int32_t wy);
    static constexpr int32_t kTrunkLookMs = 200;

    // For the next draw pass, every tick: the tree whose trunk shows at the
    // main loop's pointer and the balloon it is on (PointerInput::trunkCell,
    // pointedBalloon; a pixel is read back outside a frame only).
    void TrackPointed();
    // For this draw pass: the see-through spot at the pointer and the tree
    // the pointer aims at (PointerInput).
    void PlaceSeeThroughSpot();

    // A picture drawn at a world point (its own pixel there), as the aim
    // sees it: what it is, its sprite, its item's cell and where the draw
    // pass puts it.
    struct PictureAt {
        enum Kind { kPlant, kPlantBalloon, kLitter, kLitterBalloon, kStanding } kind;
        const Quel::Sprite* sprite;
        CMapCell* cell;
        DrawOrder::Place place;
    };
    // Calls `visit` with each picture drawn at the world point: flowers,
    // bushes and high grass and their balloons for the plants `plantOf`
    // answers for (not trees, whose pictures are looked at apart), litter
    // and its balloon, and tools and buildings standing up.
    void VisitPicturesAt(int32_t wx, int32_t wy, const std::function<const CItemPlant*(const CMapCell*)>& plantOf,
                         const std::function<void(const PictureAt&)>& visit);

private:
    // Calls `visit` with each cell whose item's picture or balloon may reach
    // the world point.
    void ForCellsUnderPictures(int32_t wx, int32_t wy, const std::function<void(CMapCell*)>& visit);
    // The cell whose picture `placeOf` places (nullopt: none there) after
    // the place `behind`, the front one; null when none is.
    CMapCell* FrontPictureAt(int32_t wx, int32_t wy, const DrawOrder::Place& behind,
                             const std::function<std::optional<DrawOrder::Place>(const CMapCell*)>& placeOf);
    // The cell of the tool lying in the garden whose picture's rectangle
    // holds the world point and is drawn after the place `behind` (a tree's
    // crown, litter), the front one; null when none is.
    CMapCell* ToolInFrontAt(int32_t wx, int32_t wy, const DrawOrder::Place& behind);
    // The cell of the living flower or bush whose picture's rectangle holds
    // the world point and is drawn after the place `behind`, the front one;
    // null when none is.
    CMapCell* LivingPictureInFront(int32_t wx, int32_t wy, const DrawOrder::Place& behind);
    // TreePictureAt's look at the pictures, without the answer kept: the
    // front tree's cell, and whether the point is on its trunk.
    CMapCell* FindFrontTree(int32_t wx, int32_t wy, bool* onTrunk);
    DrawOrder Order() const { return DrawOrder(mGarden); }
    // The world point shown at a point of the screen, the camera where it
    // is now.
    TVec2 ScreenToWorld(const TPoint& screen) const;

    CGameWindowState& mGarden;
    // TreePictureAt's last answer: the world point, the game clock when it
    // was found, the cell of the tree whose picture is in front there
    // (crown or trunk) and whether the point is on its trunk.
    struct TrunkLook {
        bool valid = false;
        int32_t x = 0, y = 0;
        int32_t time = 0;
        CMapCell* tree = nullptr;
        bool onTrunk = false;
    };
    TrunkLook mTrunkLook;
};
