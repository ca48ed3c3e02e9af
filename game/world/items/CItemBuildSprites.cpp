// CItemBuild's sprites: making and placing them (with the path stamps,
// statistics and attraction that come with placing), drawing with the
// placement feedback, the turnstile's turn and the sprite half of the
// teardown; the wall counters and the turnstile offset.
#include "engine/media/TSound.h"
#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/items/ItemDrawing.h"
#include "game/world/links/CAttractionLink.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/stats/CStatistics.h"

namespace {

// Which piece of the front wall, and of the side walls, comes next (1 to 3),
// and how far aside the next turnstile stands; one garden's.
int32_t gFrontWallCounter = 1;
// Both counters cycle 1, 2, 3 through NextPiece, one step per wall piece placed. They are file
// globals, so every wall in a garden shares them until ResetPlacementCounters.
int32_t gSideWallCounter = 1;
// The first turnstile stands 5 right of its tile centre; CreateSprites then sets -5, so every
// later one stands 5 to the left.
float gTurnstileOffset = 5.0f;

constexpr const char* kTurnstileSound = "audio/sfx/beta_build/turnstile.ogg";
// The irrigation's stamp values for path layers 1 and 2; CreateSprites never stamps layer 0 for
// it.
constexpr int32_t kIrrigationCost = 103;
constexpr int32_t kIrrigationCostFar = 13;

// Indexed by piece - 1, in the same order as the position tables in PlaceMainSprite.
const char* const kWallPieces[3] = {"Wall_Left", "Wall_Center", "Wall_Right"};
const char* const kSidePieces[3] = {"Wall_Front", "Wall_Center", "Wall_Back"};

// Returns the current piece and advances the counter: 1 to 2, 2 to 3, and 3 % 3 + 1 = 1 back to
// the start.
int32_t NextPiece(int32_t* counter) {
    const int32_t piece = *counter;
    *counter = piece % 3 + 1;
    return piece;
}

}  // namespace

// After this, the next garden's first wall piece is piece 1 again and its first turnstile gets the
// +5 offset again.
void CItemBuild::ResetPlacementCounters() {
    gFrontWallCounter = 1;
    gSideWallCounter = 1;
    gTurnstileOffset = 5.0f;
}

float CItemBuild::GetTurnstileOffset() { return gTurnstileOffset; }

// Size value 40 covers roads and the turnstile, which get no marker. Unlisted size values also
// return null, and CreateSprites then makes no area sprite.
const char* CItemBuild::AreaMarkerOf(int32_t sizeValue, int32_t id) {
    switch (sizeValue) {
        case 20:
            return "anim/area_20x20";
        case 40:
            return id == kRoad || id == kTurnstile ? nullptr : "anim/area_p";
        case 80:
            return "anim/area_m";
        case 160:
            return "anim/area_n";
        case 360:
            return "anim/area_g";
        default:
            return nullptr;
    }
}

// The member chosen decides later handling: ShowIrrigationPhase drives the spray, while
// CreateSprites and Draw handle the water.
void CItemBuild::CreateExtraSprite(const char* animation, bool spray) {
    if (spray)
        irrigationWater = items::MakeSprite(animation);
    else
        waterSprite = items::MakeSprite(animation);
}

TVec2 CItemBuild::PlaceMainSprite(int32_t x, int32_t y) {
    // Default is the centre of a 20-unit cell: cell (3, 5) gives (80, 120).
    TVec2 at(float(20 * x + 20), float(20 * y + 20));
    if (id == kRoad) {
        // Roads snap to their 40-unit tile by integer division: columns 6 and 7 both give 6 / 2 *
        // 40 + 20 = 140.
        at = TVec2(float((x / 2) * 40 + 20), float((y / 2) * 40 + 20));
    } else if (id == kTrashCan || id == kRecyclingCan) {
        // Cans sit at the cell's half offset: (3, 5) gives (70, 110).
        at = TVec2(float(20 * x + 10), float(20 * y + 10));
    } else if (id == kTurnstile) {
        // Reads the current offset; CreateSprites changes it only after this call returns.
        at = TVec2(float((x / 2) * 40 + 20) + gTurnstileOffset, float((y / 2) * 40 + 20));
    } else if (id == kFrontWall) {
        // Positions are fixed per piece, and each call takes the next piece. The order in which
        // front walls are placed therefore decides their place and animation.
        static const TVec2 kAt[3] = {TVec2(34, 73), TVec2(708, 73), TVec2(1028, 73)};
        const int32_t piece = NextPiece(&gFrontWallCounter);
        at = kAt[piece - 1];
        sprite->SetAnimation(kWallPieces[piece - 1]);
    } else if (id == kLeftWall || id == kRightWall) {
        // Left and right walls share one counter, so walls placed alternately take successive
        // pieces.
        static const TVec2 kLeft[3] = {TVec2(31, 43), TVec2(31, 517), TVec2(31, 1029)};
        static const TVec2 kRight[3] = {TVec2(1505, 41), TVec2(1505, 517), TVec2(1504, 1029)};
        const int32_t piece = NextPiece(&gSideWallCounter);
        at = id == kLeftWall ? kLeft[piece - 1] : kRight[piece - 1];
        sprite->SetAnimation(kSidePieces[piece - 1]);
    } else if (id == kEntry) {
        at = TVec2(447, 120);
    } else if (IsStore() || id == kBench) {
        // Wide kinds centre on a cell away from the anchor: stores and the bench one column, the
        // small fountain one column and row, the big fountain three of each and 6 higher.
        at = TVec2(float(20 * (x + 1) + 20), float(20 * y + 20));
    } else if (id == kSmallFountain) {
        at = TVec2(float(20 * (x + 1) + 20), float(20 * (y + 1) + 20));
    } else if (id == kBigFountain) {
        at = TVec2(float(20 * (x + 3) + 20), float(20 * (y + 3) + 14));
    }
    sprite->SetPosition(at);
    return at;
}

// Sprites and the statistics count are made only when no sprite exists yet; any later call only
// places the sprites and stamps the grid again.
void CItemBuild::CreateSprites(CMapCell* cell) {
    const int32_t x = cell->column, y = cell->row;
    if (!sprite) {
        sprite = items::MakeSprite(animationName);
        sprite->SetName(name);
        // Only a player-built road gets the broken-road balloon. Roads get no ghost sprite; every
        // other kind does.
        if (id == kRoad) {
            if (category == kPlayerBuilt) {
                roadBalloon = items::MakeBalloon("anim/balloon_road");
            }
        } else {
            ghostSprite = items::MakeSprite(animationName);
        }
        if (IsStore()) {
            smokeSprite = items::MakeSprite("anim/smoke_vendor", "DoAnim");
            vendorSprite =
                items::MakeSprite(id == kHotDogStore || id == kLemonadeStore ? "anim/vendor_a" : "anim/vendor_b");
        } else if (IsStatueOrFountain()) {
            dirtBalloon = items::MakeBalloon("anim/balloon_dirdy_monument");
        }
        CStatistics::Instance().OnBuildingPlaced(id);
    }

    if (id == kTurnstile) turnstileSound = TSound::Get(kTurnstileSound, true, 1000);
    const TVec2 at = PlaceMainSprite(x, y);
    // Set after PlaceMainSprite, so the first turnstile of a garden used +5 and later ones use -5.
    if (id == kTurnstile) gTurnstileOffset = -5.0f;
    if (vendorSprite) {
        // Hot dog and lemonade vendors stand 20 right of and 5 above the main sprite; other
        // vendors stand on it.
        if (id == kHotDogStore || id == kLemonadeStore)
            vendorSprite->SetPositionXY(at.x + 20, at.y - 5);
        else
            vendorSprite->SetPosition(at);
    }

    if (roadBalloon) roadBalloon->SetPositionXY(at.x + 10, at.y - 20);
    if (dirtBalloon) {
        // Rows follow AttractiveIndex order. The fallback index 4 is the big fountain, since only
        // statues and fountains get a dirt balloon.
        static const TVec2 kDirt[5] = {TVec2(20, -70), TVec2(20, -60), TVec2(15, -90), TVec2(15, -85), TVec2(10, -105)};
        const int32_t index = id == kBearStatue      ? 0
                              : id == kLionStatue    ? 1
                              : id == kPeasantStatue ? 2
                              : id == kSmallFountain ? 3
                                                     : 4;
        dirtBalloon->SetPosition(at + kDirt[index]);
    }
    if (ghostSprite) ghostSprite->SetPosition(at);

    // A road arms its quiet timer and requests a shape refresh on every placement. Its path stamp
    // (ground on layer 0, cost 1 on layers 1 and 2) is skipped where layer 0 is already blocked.
    if (id == kRoad) {
        ArmQuietTimer();
        sprite->SetAnimation("Road");
        shapeRefreshRequest = true;
        if (CPathManager::GetGridValue(x, y, 0) != CPathManager::kBlocked) {
            CPathManager::StampFootprint(x, y, cell, CPathManager::kGround, 0);
            CPathManager::StampFootprint(x, y, cell, 1, 1);
            CPathManager::StampFootprint(x, y, cell, 1, 2);
        }
    } else {
        if (IsStatueOrFountain()) {
            if (waterSprite) {
                waterSprite->SetPositionXY(at.x, id == kBigFountain ? at.y + 6 : at.y);
                waterSprite->SetAnimation("Fountain_Water");
            }
            // Only a decoration at stage 0 arms its timer and moves to stage 1; one that already
            // has a stage keeps it, and its look follows that stage.
            if (stage == 0) {
                ArmQuietTimer();
                stage = 1;
            }
            sprite->SetAnimation(StageAnimation(id, stage));
        } else if (id == kWell) {
            // The well takes the placed look of the catalogue row matching its name; with no row
            // or no placed look it keeps its animation.
            if (const catalogue::Item* row = catalogue::Find(name.CStr()); row && row->placedLook)
                sprite->SetAnimation(row->placedLook);
        } else if (id == kTurnstile || id == kTrashCan || id == kRecyclingCan) {
            sprite->SetAnimation("Stand");
        } else if (IsStore()) {
            if (vendorSprite) vendorSprite->SetAnimation("Stand");
        } else if (id == kIrrigation) {
            // irrigationFirstArm makes the first timer use the wait range. SetIrrigationArea arms
            // that timer when it hooks the first plant.
            irrigationFirstArm = true;
            irrigationIdle = true;
            irrigationPhase = IrrigationPhase::kDrop;
            sprite->SetAnimation("Irrigation_Drop");
            SetIrrigationArea(cell);
        }

        // The stamp takes the anchor back from the column and row it is given
        // for the wide kinds.
        int32_t sx = x, sy = y;
        // Worked case: a big fountain anchored at (10, 10) is stamped from (13, 13), the cell
        // PlaceMainSprite centred it on.
        if (IsStore() || id == kBench) {
            sx = x + 1;
        } else if (id == kSmallFountain) {
            sx = x + 1;
            sy = y + 1;
        } else if (id == kBigFountain) {
            sx = x + 3;
            sy = y + 3;
        }
        // The irrigation only raises the cost of layers 1 and 2; every other kind blocks all path
        // layers.
        if (id == kIrrigation) {
            CPathManager::StampFootprint(sx, sy, cell, kIrrigationCost, 1);
            CPathManager::StampFootprint(sx, sy, cell, kIrrigationCostFar, 2);
        } else {
            for (int32_t layer = 0; layer < CPathManager::kLayers; ++layer)
                CPathManager::StampFootprint(sx, sy, cell, CPathManager::kBlocked, layer);
        }

        GhostFollowsLook();
    }

    // The marker is made once; for a kind with no marker, areaSprite stays null and both steps are
    // skipped.
    if (!areaSprite) {
        if (const char* marker = AreaMarkerOf(sizeValue, id)) areaSprite = items::MakeSprite(marker);
    }
    if (areaSprite) {
        areaSprite->SetPositionXY(at.x, id == kBigFountain ? at.y + 6 : at.y);
        areaSprite->SetAnimation("PositiveOccupation");
    }

    // Only decorations, the irrigation and player-built roads are flagged for updates.
    updatePending = IsStatueOrFountain() || id == kIrrigation || (category == kPlayerBuilt && id == kRoad);

    // Fixed structures, and kinds with attractiveness of zero or less, are not registered with the
    // visitors. zoneRef keeps what the zone update returns for this cell.
    if (category != kFixed && attractiveness > 0) {
        if (CAttractionLink* visitors = CAttractionLink::Get()) {
            visitors->UpdateTotalWish(this, true);
            visitors->UpdateAttractiveness(this, true);
            zoneRef = visitors->UpdateZoneAttractiveness(cell);
        }
    }
}

void CItemBuild::Draw() {
    const CHand& hand = CHand::Get();
    // While the hand holds something, the marker shows whether this building blocks placement. The
    // drag looks apply for a held 20 footprint that is not a can, a held irrigation, or when this
    // building is an irrigation.
    if (!hand.IsEmpty() && areaSprite) {
        const catalogue::Item* held = catalogue::Find(hand.kind.CStr());
        const bool bin = held && (held->IsBuilding(kTrashCan) || held->IsBuilding(kRecyclingCan));
        const bool dragLook =
            (hand.footprint == 20 && !bin) || (held && held->IsBuilding(kIrrigation)) || id == kIrrigation;
        if (placementBlocked)
            areaSprite->SetAnimation(dragLook ? "NegativeDrag" : "NegativeOccupation");
        else
            areaSprite->SetAnimation(dragLook ? "PositiveDrag" : "PositiveOccupation");
        areaSprite->Draw();
    } else if (hand.IsEmpty() && areaSprite && id != kIrrigation && gardenstate::IsSproutInNewestCommand()) {
        areaSprite->SetAnimation("PositiveOccupation");
        areaSprite->Draw();
    }

    if (IsStore()) {
        if (vendorSprite) vendorSprite->Draw();
        if (sprite) sprite->Draw();
        // Smoke is drawn only during its "Smoke" animation; when that finishes it returns to
        // "DoAnim" and stays hidden until set to "Smoke" again.
        if (smokeSprite && smokeSprite->GetAnimation() == "Smoke") {
            smokeSprite->Draw();
            if (smokeSprite->IsFinished()) smokeSprite->SetAnimation("DoAnim");
        }
    } else if (sprite) {
        sprite->Draw();
    }
    // The ghost draws only while this item is dragged; the water draws last, over the main sprite.
    if (ghostSprite && items::IsDragged(this)) items::DrawGhost(ghostSprite);
    if (waterSprite) waterSprite->Draw();
}

void CItemBuild::ShowTurn() {
    if (!sprite) return;
    if (!turning) {
        sprite->SetAnimation("Stand");
        return;
    }
    // The sound plays only on the change from "Stand" to "Turn", so repeated calls during one turn
    // do not restart it.
    if (sprite->GetAnimation() == "Stand" && turnstileSound) turnstileSound->Play(false);
    sprite->SetAnimation("Turn");
}

void CItemBuild::StopIrrigationWater() {
    // The pointer is nulled after deletion, so ShowIrrigationPhase and SavedSprayLook then see no
    // spray.
    if (!irrigationWater) return;
    irrigationWater->SetAnimation("Anim");
    delete irrigationWater;
    irrigationWater = nullptr;
}

void CItemBuild::ShowIrrigationPhase() {
    if (sprite) sprite->SetAnimation(irrigationPhase == IrrigationPhase::kPlay ? "Irrigation_Play" : "Irrigation_Drop");
    if (!irrigationWater) return;
    if (irrigationSpraying) {
        // The spray is moved to the main sprite's position each time the play phase shows.
        if (sprite) irrigationWater->SetPosition(sprite->GetPosition());
        irrigationWater->SetAnimation("Irrigation_Play");
    } else {
        irrigationWater->SetAnimation("DoAnim");
    }
}

TString CItemBuild::SavedSprayLook() const {
    if (!irrigationWater) return TString();
    return irrigationSpraying ? TString("Irrigation_Play") : TString("DoAnim");
}

CItemLook CItemBuild::SavedLook() const {
    CItemLook look = CItem::SavedLook();
    // Only the animation is replaced, and only for an item still classed as a building; the rest
    // comes from the base look.
    if (id == kIrrigation && classCode == kBuilding) look.animation = "Irrigation_Drop";
    return look;
}

void CItemBuild::ShowSavedLook(const CItemLook& look) {
    CItem::ShowSavedLook(look);
    // A loaded irrigation starts in its drop phase, whatever the file says.
    if (id == kIrrigation && classCode == kBuilding && sprite)
        sprite->SetAnimation(irrigationPhase == IrrigationPhase::kPlay ? "Irrigation_Play" : "Irrigation_Drop");
}

TString CItemBuild::VendorLook() const { return vendorSprite ? vendorSprite->GetAnimation() : TString(); }

TString CItemBuild::SmokeLook() const { return smokeSprite ? smokeSprite->GetAnimation() : TString(); }

void CItemBuild::ShowBrokenLook() {
    // Only shows the balloons; kinds other than roads and decorations are left as they are.
    if (id == kRoad) ShowSprite(roadBalloon, true);
    if (IsStatueOrFountain()) ShowSprite(dirtBalloon, true);
}

// Each pointer is nulled after deletion, so a second call frees nothing twice. For an irrigation,
// the spray goes through StopIrrigationWater first.
void CItemBuild::ReleaseBuildSprites() {
    if (id == kIrrigation && irrigationWater) StopIrrigationWater();
    if (waterSprite) {
        waterSprite->SetAnimation("DoAnim");
        delete waterSprite;
        waterSprite = nullptr;
    }
    // Cans are put back to "Stand" before their other sprites go.
    if ((id == kTrashCan || id == kRecyclingCan) && sprite) sprite->SetAnimation("Stand");
    if (vendorSprite) {
        vendorSprite->SetAnimation("DoAnim");
        delete vendorSprite;
        vendorSprite = nullptr;
    }
    if (smokeSprite) {
        smokeSprite->SetAnimation("DoAnim");
        delete smokeSprite;
        smokeSprite = nullptr;
    }
    delete roadBalloon;
    roadBalloon = nullptr;
    delete dirtBalloon;
    dirtBalloon = nullptr;
    delete irrigationWater;  // a spray outside an irrigation
    irrigationWater = nullptr;
    // Releases this building's share of the turnstile sound.
    turnstileSound.reset();
}

CItemBuild::~CItemBuild() { ReleaseBuildSprites(); }

// True only while the main sprite's "Play" animation is still running.
bool CItemBuild::IsSelling() const { return sprite && sprite->GetAnimation() == "Play" && !sprite->IsFinished(); }
