// CLakeManager's construction and teardown, its sprites, sparkles and
// drawing.
#include "engine/media/TLuaParticleSystem.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/items/CLakeManager.h"
#include "game/world/links/CAnimalLink.h"
#include "game/world/screen/CCamera.h"

namespace {

struct Home {
    int32_t kind, column, row;
};
// Each entry is a kind, a column and a row, in the order gardenstate::Cell takes them.
const Home kAnimals[] = {{kAnimalFrog, 34, 47}, {kAnimalFish, 50, 38}, {kAnimalFish, 38, 24}};
// Outline assets by slot; the sixth slot stays empty.
const char* const kOverlayAssets[] = {"anim/area_lake_01", "anim/area_lake_03", "anim/area_lake_02",
                                      "anim/area_lake_04", "anim/area_lake_05"};
const char* const kOverlayAnimations[] = {"PositiveDrag", "NegativeDrag", "PositiveDrag", "NegativeDrag",
                                          "PositiveDrag"};
// All five outlines share this one world position.
const TVec2 kOverlayPosition(820.0f, 760.0f);
const TVec2 kSparklePositions[] = {{820.0f, 550.0f}, {660.0f, 650.0f}, {700.0f, 800.0f},
                                   {820.0f, 950.0f}, {950.0f, 950.0f}, {1020.0f, 800.0f}};
// Each drawn frame moves the sparkles on by this much.
constexpr int32_t kSparkleFrameMs = 20;

}  // namespace

CLakeManager::CLakeManager() {
    CAnimalLink* link = CAnimalLink::Get();
    for (const Home& home : kAnimals) {
        auto* record = new Animal;
        // Without the animal link a record is still kept, with a null animal and its home, so the
        // list always holds three entries.
        record->animal = link ? link->CreateAnimal(home.kind) : nullptr;
        record->home = gardenstate::Cell(home.column, home.row);
        animals.push_back(record);
    }
    // Only five of the six slots get a sprite; the sixth stays null, and SlotOfOverlay never
    // returns it.
    for (int32_t i = 0; i < 5; ++i) {
        overlays[i] = Quel::AnimatedSprite::Create(kOverlayAssets[i], 0);
        overlays[i]->SetPosition(kOverlayPosition);
    }
    // The sparkles run the same effect: one hosted Lua state holds them all.
    for (int32_t i = 0; i < kSparkles; ++i) {
        // The effect is only constructed here; its script is loaded by CreateSprites.
        sparkles[i].effect = new TLuaParticleSystem(nullptr, TLuaParticleSystem::kHostedState);
        sparkles[i].position = kSparklePositions[i];
    }
}

CLakeManager::~CLakeManager() {
    for (Sparkle& sparkle : sparkles) {
        delete sparkle.effect;
        sparkle.effect = nullptr;
    }
    for (Animal* record : animals) {
        delete record->animal;
        delete record;
    }
    animals.clear();
    for (Quel::AnimatedSprite*& overlay : overlays) {
        delete overlay;
        overlay = nullptr;
    }
}

void CLakeManager::CreateSprites() {
    // Animals get sprites only when the link exists and they have a home cell; each further call
    // loads the sparkle script into every effect again.
    if (CAnimalLink* link = CAnimalLink::Get())
        for (Animal* record : animals)
            if (record->animal && record->home) link->CreateSprite(record->animal, record->home);
    for (int32_t i = 0; i < 5; ++i)
        if (overlays[i]) overlays[i]->SetAnimation(kOverlayAnimations[i]);
    for (Sparkle& sparkle : sparkles)
        if (sparkle.effect) sparkle.effect->Load("fx/lake_sparkle.lua");
}

void CLakeManager::Draw(bool heldItemShown) {
    for (Sparkle& sparkle : sparkles) {
        if (!sparkle.effect) continue;
        const TVec2 screen = CCamera::WorldToScreen(sparkle.position);
        // The step is a fixed 20 ms per drawn frame, not the real time between frames, so the
        // sparkles move only while the lake is drawn.
        sparkle.effect->Update(kSparkleFrameMs);
        sparkle.effect->Draw(TVec3(screen.x, screen.y, 0.0f));
    }
    if (CAnimalLink* link = CAnimalLink::Get())
        for (Animal* record : animals)
            if (record->animal) link->Draw(record->animal);
    // Slot -1 (no outline) draws nothing; the outline is drawn after the sparkles and the animals.
    const int32_t slot = SlotOfOverlay(ChooseOverlay(heldItemShown));
    if (slot >= 0 && overlays[slot]) overlays[slot]->Draw();
}
