// The soil of the flower beds under the flowers and bushes that grew in them
// and the bed tiles beside them joined towards it (see BedSoil.h).
#include "game/world/screen/BedSoil.h"

#include <string>

#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/screen/GardenGrid.h"

namespace {

// Neighbour tiles in the order of the side bits: left, right, up, down.
constexpr int32_t kBedStepX[4] = {-1, 1, 0, 0};
constexpr int32_t kBedStepY[4] = {0, 0, -1, 1};

bool GrowsInBed(const CItem* item) {
    return item->category == CItemPlant::kFlower || item->category == CItemPlant::kBush;
}

// A flower or bush grown past its sown hole: it stands on its own picture.
bool IsGrownInBed(const CItem* item) {
    return item->classCode == CItem::kPlant && GrowsInBed(item) && item->stage >= 2;
}

// A hole or a sown hole (a flower, bush or lawn seed) that shows its joined
// shape: not a hole being dug or filled in.
bool ShowsOpenBed(const CItem* item) {
    const bool hole = item->classCode == CItem::kHole && !item->closing;
    const bool sown = item->classCode == CItem::kPlant && item->stage == 1 &&
                      (GrowsInBed(item) || (item->category == CItemPlant::kGrass && item->id == CItemPlant::kLawn));
    if (!(hole || sown) || !item->sprite) return false;
    return item->sprite->GetAnimation() == CItem::ShapeName(item, item->shapeCode);
}

}  // namespace

BedSoil::~BedSoil() {
    for (auto& [key, sprite] : mLooks) delete sprite;
}

int32_t BedSoil::TileOf(const CItem* item) {
    if (!item->sprite) return -1;
    // The picture stands at the centre of the item's tile, also for a grown
    // plant that went down into the tile's lower row.
    const TVec2 at = item->sprite->GetPosition();
    const int32_t x = int32_t(at.x) / 40, y = int32_t(at.y) / 40;
    if (at.x < 0.0f || at.y < 0.0f || x >= kTiles || y >= kTiles) return -1;
    return y * kTiles + x;
}

BedSoil::Kind BedSoil::KindAt(int32_t tileX, int32_t tileY) const {
    if (tileX < 0 || tileY < 0 || tileX >= kTiles || tileY >= kTiles) return kLawn;
    return mKinds[tileY * kTiles + tileX];
}

int32_t BedSoil::SidesTowards(int32_t tile, uint32_t kinds) const {
    int32_t sides = 0;
    for (int32_t d = 0; d < 4; ++d)
        if (kinds & (1u << KindAt(tile % kTiles + kBedStepX[d], tile / kTiles + kBedStepY[d]))) sides |= 1 << d;
    return sides;
}

void BedSoil::Survey(const GardenGrid& grid) {
    for (Kind& kind : mKinds) kind = kLawn;
    mGrown.clear();
    if (!grid.cells) return;
    for (int32_t y = 0; y < garden::kGridSize; ++y)
        for (int32_t x = 0; x < garden::kGridSize; ++x) {
            const CItem* item = grid.GetCell(x, y)->item1;
            if (!item) continue;
            const Kind kind = IsGrownInBed(item) ? kGrown : ShowsOpenBed(item) ? kOpen : kLawn;
            const int32_t tile = kind == kLawn ? -1 : TileOf(item);
            if (tile < 0) continue;
            // A grown plant's soil wins over a hole drawn on the same tile.
            if (mKinds[tile] != kGrown) mKinds[tile] = kind;
            if (kind == kGrown) mGrown.push_back(tile);
        }
}

TString BedSoil::SoilAt(int32_t tileX, int32_t tileY) const {
    if (KindAt(tileX, tileY) != kGrown) return TString();
    const int32_t sides = SidesTowards(tileY * kTiles + tileX, (1u << kOpen) | (1u << kGrown));
    return TString((std::string("bedSoil") + CItem::ShapeNamePart(CItem::ShapeOfSides(sides))).c_str());
}

TString BedSoil::LookOf(const CItem* item) const {
    if (!item->sprite) return TString();
    const TString own = item->sprite->GetAnimation();
    const int32_t tile = TileOf(item);
    if (tile < 0 || mKinds[tile] != kOpen || !ShowsOpenBed(item)) return own;
    const int32_t towards = SidesTowards(tile, 1u << kGrown);
    if (!towards) return own;
    return CItem::ShapeName(item, CItem::ShapeOfSides(CItem::SidesOfShape(item->shapeCode) | towards));
}

Quel::AnimatedSprite* BedSoil::Look(const TString& asset, const TString& animation) {
    Quel::AnimatedSprite*& sprite = mLooks[std::string(asset.CStr()) + ":" + animation.CStr()];
    if (!sprite) {
        sprite = Quel::AnimatedSprite::Create(asset, 0);
        if (sprite) sprite->SetAnimation(animation);
    }
    return sprite;
}

void BedSoil::DrawSoil() {
    for (int32_t tile : mGrown) {
        Quel::AnimatedSprite* sprite = Look(TString(kAsset), SoilAt(tile % kTiles, tile / kTiles));
        if (!sprite) continue;
        sprite->SetPositionXY(float(tile % kTiles * 40 + 20), float(tile / kTiles * 40 + 20));
        sprite->Draw();
    }
}

void BedSoil::DrawGround(CItem* item) {
    const TString look = LookOf(item);
    if (!item->sprite || look == item->sprite->GetAnimation()) {
        item->Draw();
        return;
    }
    Quel::AnimatedSprite* sprite = Look(item->GetAnimationName(), look);
    if (!sprite) {
        item->Draw();
        return;
    }
    sprite->SetPosition(item->sprite->GetPosition());
    sprite->SetColor(item->sprite->GetColor());
    sprite->Draw();
}
