// CItemPlant's looks: its sprites, balloons and area markers, the falling
// leaves of grown trees, the grow sound, drawing with guests and orchids,
// and the sprite half of the teardown.
#include "engine/media/TLuaParticleSystem.h"
#include "engine/media/TSound.h"
#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/ItemDrawing.h"
#include "game/world/links/CAnimalLink.h"
#include "game/world/screen/CCamera.h"

namespace {

constexpr const char* kGrowSound = "audio/sfx/beta_build/growing_plant_02.ogg";
// Balloons hang this far right of and above the plant.
const TVec2 kBalloonOffset(10.0f, -20.0f);
// The leaves advance by one frame's worth each time the tree is drawn.
constexpr int32_t kLeafFrameMs = 20;
// The water balloon's countdown steps, then its burst.
const char* const kBalloonSteps[CItemPlant::kBalloonBurst + 1] = {
    "Balloon_FullStage",  "Balloon_SecondStage", "Balloon_ThirdStage", "Balloon_ForthStage",
    "Balloon_EmptyStage", "Balloon_RadStage",    "Balloon_Explode"};

constexpr const char* kWaterBalloon = "anim/balloon_water";
constexpr const char* kDeadBalloon = "anim/balloon_dead_plant";
// The animation a new sprite plays, so the water balloon's until it is told
// another.
constexpr const char* kFirstAnimation = "DoAnim";

// The slot owns its sprite: the old one is deleted before the new one is stored, and passing null
// just frees it.
void Replace(Quel::AnimatedSprite*& slot, Quel::AnimatedSprite* sprite) {
    delete slot;
    slot = sprite;
}

// A missing balloon is skipped. Without a plant sprite, the balloon sits at the offset from the
// origin.
void PlaceBalloon(Quel::AnimatedSprite* balloon, const Quel::AnimatedSprite* plant) {
    if (!balloon) return;
    balloon->SetVisible(true);
    balloon->SetPosition((plant ? plant->GetPosition() : TVec2()) + kBalloonOffset);
}

}  // namespace

// Builds the plant's sprites at its cell's block and replaces any it already had; a null cell does
// nothing.
void CItemPlant::CreateSprites(CMapCell* cell) {
    if (!cell) return;
    const int32_t y = cell->row;
    const int32_t x = cell->column;
    growSound = TSound::Get(kGrowSound, true, 1000);

    Replace(sprite, Quel::AnimatedSprite::Create(animationName, 0));
    sprite->SetName(name);
    TVec2 position = BlockCentre(x, y);
    // An orchid is shifted by the tree in its cell (occId), for example (7, -40) on a palm; other
    // ids give no shift.
    if (IsOrchid()) position = position + OrchidOffset(cell->occId);
    sprite->SetPosition(position);
    const TString first = StageAnimationName(1);
    // holeSeed is the fallback when stage 1 has no name, which happens for ids outside the name
    // tables.
    sprite->SetAnimation(first.Length() > 0 ? first : TString("holeSeed"));

    if (IsTree()) {
        Replace(treeAreaSprite, items::MakeSprite("anim/area_tree", "PositiveOccupation"));
        treeAreaSprite->SetPosition(position);
        Replace(areaSprite, items::MakeSprite("anim/area_p", "PositiveOccupation"));
        areaSprite->SetPosition(position);
        // A new tree blocks its footprint in every path layer; its death stamps kOpenedTree there
        // instead.
        for (int32_t layer = 0; layer < CPathManager::kLayers; ++layer)
            CPathManager::StampFootprint(x, y, cell, CPathManager::kBlocked, layer);
    }
    // Fresh sprites have no balloon up.
    Replace(waterBalloon, nullptr);
    Replace(deadBalloon, nullptr);
    // Grass and orchids never show balloons. For other plants, Balloon creates a balloon only when
    // it is first placed or shown.
    hasBalloons = !IsGrass() && !IsOrchid();
    if (hasBalloons) HookToIrrigation(cell);
}

// Creates the balloon lazily, and returns null for plants without balloons; every caller here
// checks for that.
Quel::AnimatedSprite* CItemPlant::Balloon(Quel::AnimatedSprite*& slot, const char* asset) {
    if (!slot && hasBalloons) {
        slot = items::MakeBalloon(asset);
    }
    return slot;
}

void CItemPlant::SetAnimation(const TString& animation) {
    if (sprite) sprite->SetAnimation(animation);
}

TString CItemPlant::GetAnimation() const { return sprite ? sprite->GetAnimation() : TString(); }

void CItemPlant::PlaceWaterBalloon() { PlaceBalloon(Balloon(waterBalloon, kWaterBalloon), sprite); }
void CItemPlant::PlaceDeadBalloon() { PlaceBalloon(Balloon(deadBalloon, kDeadBalloon), sprite); }

// Returns the countdown step's name when balloonStep is 0 to kBalloonBurst. Otherwise it returns
// the balloon's own animation, or kFirstAnimation if no balloon exists yet, and empty for plants
// without balloons. ShowLoadedWaterBalloon reads such a name back.
TString CItemPlant::WaterBalloonAnimation() const {
    if (!hasBalloons) return TString();
    if (balloonStep >= 0 && balloonStep <= kBalloonBurst) return TString(kBalloonSteps[balloonStep]);
    return waterBalloon ? waterBalloon->GetAnimation() : TString(kFirstAnimation);
}

void CItemPlant::ShowBalloonStep() {
    // Out-of-range steps, such as -1, show nothing.
    if (balloonStep < 0 || balloonStep > kBalloonBurst) return;
    if (Quel::AnimatedSprite* balloon = Balloon(waterBalloon, kWaterBalloon))
        balloon->SetAnimation(kBalloonSteps[balloonStep]);
}

void CItemPlant::HideWaterBalloon() {
    if (waterBalloon) waterBalloon->SetVisible(false);
}

bool CItemPlant::WaterBalloonShown() const { return waterBalloon && waterBalloon->IsVisible(); }

int32_t CItemPlant::WaterBalloonFrame() const { return waterBalloon ? waterBalloon->GetCurrentFrame() : 0; }

TString CItemPlant::TreeAreaLook() const {
    return treeAreaSprite && treeAreaSprite->IsVisible() ? treeAreaSprite->GetAnimation() : TString();
}

void CItemPlant::ShowLoadedWaterBalloon(const TString& animation, int32_t frame) {
    // Maps the name back to its step. An unknown name leaves -1, which UpdateThirst later counts
    // from a full balloon; a loaded burst restarts its burst delay from now.
    balloonStep = -1;
    for (int32_t step = 0; step <= kBalloonBurst; ++step)
        if (animation == kBalloonSteps[step]) balloonStep = step;
    if (balloonStep == kBalloonBurst) burstDeadline = gardenstate::FromNow(kBurstTime);
    PlaceWaterBalloon();
    // A plant without balloons keeps only the step.
    if (!waterBalloon) return;
    waterBalloon->SetAnimation(animation);
    waterBalloon->SetCurrentFrame(frame);
}

// Uses the same block centre as BlockCentre, but with sizeValue. With a size of 64, column 5 and
// row 3 give (160, 96), since two columns or rows share a block. The old sprite's name is kept.
void CItemPlant::ReplaceMainSprite(const TString& asset, int32_t column, int32_t row) {
    Quel::AnimatedSprite* fresh = Quel::AnimatedSprite::Create(asset, 0);
    const int32_t s = sizeValue;
    fresh->SetPosition(TVec2(float((column / 2) * s + s / 2), float((row / 2) * s + s / 2)));
    if (sprite) fresh->SetName(sprite->GetName());
    Replace(sprite, fresh);
}

// At stage 2 a flower or bush leaves the seeded hole for its own asset. animationName is updated
// too, so CreateSprites builds from that asset later.
void CItemPlant::SwitchToOwnAsset(int32_t row, int32_t column) {
    animationName = OwnAsset();
    Replace(sprite, Quel::AnimatedSprite::Create(animationName, 0));
    sprite->SetAnimation(StageAnimationName(2));
    sprite->SetPosition(BlockCentre(column, row));
    sprite->SetName(name);
}

void CItemPlant::StartLeafEffect() {
    // A garden has a leaf effect for every growing plant: they share one
    // hosted Lua state, each in a table of its own, rather than a state each.
    if (!leafEffect) leafEffect = new TLuaParticleSystem(nullptr, TLuaParticleSystem::kHostedState);
    // Ids without a script (the palm, and the maple below stage 5) keep an effect with nothing
    // loaded.
    const TString script = LeafScript(stage);
    if (script.Length() > 0) leafEffect->Load(script);
}

void CItemPlant::DeleteLeafEffect() {
    delete leafEffect;
    leafEffect = nullptr;
}

void CItemPlant::PlayGrowSound() {
    if (growSound) growSound->Play(false);
}

// The effect advances by ms on each draw, so the leaves' speed follows how often the tree is
// drawn.
void CItemPlant::DrawLeafEffect(int32_t ms) {
    if (!leafEffect || !sprite) return;
    const TVec2 screen = CCamera::WorldToScreen(sprite->GetPosition());
    leafEffect->Update(ms);
    leafEffect->Draw(TVec3(screen.x, screen.y, 0.0f));
}

// Draws in layers, bottom to top: guests drawn under (rabbits, and monkeys on a palm), a tree's
// area marker, the plant, its leaves, guests drawn over, then its orchids.
void CItemPlant::Draw() {
    CAnimalLink* animals = CAnimalLink::Get();
    const bool palm = IsTree() && id == kPalm;
    auto drawGuests = [&](bool under) {
        if (!animals) return;
        for (CAnimalBase* guest : guests) {
            const int32_t kind = animals->GetKind(guest);
            const bool drawnUnder = kind == kAnimalRabbit || (palm && kind == kAnimalMonkey);
            if (under ? drawnUnder : DrawsGuestOver(kind)) animals->Draw(guest);
        }
    };
    drawGuests(true);

    if (IsTree()) {
        const CHand& hand = CHand::Get();
        // While the hand holds something, a tree's area marker shows the negative look if
        // placementBlocked is set, in its drag form when the hand asks for drag markers.
        if (!hand.IsEmpty()) {
            if (areaSprite) {
                const bool drag = HandShowsDragMarkers(hand);
                if (placementBlocked)
                    areaSprite->SetAnimation(drag ? "NegativeDrag" : "NegativeOccupation");
                else
                    areaSprite->SetAnimation(drag ? "PositiveDrag" : "PositiveOccupation");
                areaSprite->Draw();
            }
        } else if (!dead && gardenstate::IsSproutInRunningCommand()) {
            if (areaSprite) areaSprite->SetAnimation(placementBlocked ? "NegativeOccupation" : "PositiveOccupation");
            if (treeAreaSprite) treeAreaSprite->Draw();
        }
    }

    if (sprite) sprite->Draw();
    // The leaves fall from the crown, over the tree.
    DrawLeafEffect(kLeafFrameMs);
    drawGuests(false);
    for (CItemPlant* orchid : orchids) orchid->Draw();
}

// Monkeys and butterflies are drawn over the plant, except on a palm.
bool CItemPlant::DrawsGuestOver(int32_t kind) const {
    const bool butterfly = kind >= kAnimalFirstButterfly && kind <= kAnimalLastButterfly;
    return !(IsTree() && id == kPalm) && (kind == kAnimalMonkey || butterfly);
}

// Appends the guest sprites that Draw puts over the plant, then the orchids' sprites; guests
// without a sprite are skipped.
void CItemPlant::AddSpritesDrawnOver(std::vector<const Quel::Sprite*>* sprites) const {
    if (CAnimalLink* animals = CAnimalLink::Get())
        for (const CAnimalBase* guest : guests)
            if (DrawsGuestOver(animals->GetKind(guest)))
                if (const Quel::Sprite* drawn = animals->GetSprite(guest)) sprites->push_back(drawn);
    for (const CItemPlant* orchid : orchids)
        if (orchid->sprite) sprites->push_back(orchid->sprite);
}

void CItemPlant::ReleasePlantSprites() {
    // hasBalloons is cleared first, so Balloon cannot create a new balloon afterwards; the main
    // sprite and areaSprite are left alone.
    hasBalloons = false;
    Replace(waterBalloon, nullptr);
    Replace(deadBalloon, nullptr);
    DeleteLeafEffect();
    Replace(treeAreaSprite, nullptr);
    growSound.reset();
}
