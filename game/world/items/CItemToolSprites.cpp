// CItemTool's sprites: creation and placement, drawing, the sparkles and
// the sprite half of the teardown.
#include "engine/media/TLuaParticleSystem.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/ItemDrawing.h"
#include "game/world/screen/CCamera.h"

namespace {
const char* const kSparkleScripts[CItemTool::kSparkles] = {"fx/tool_sparkle01.lua", "fx/tool_sparkle02.lua",
                                                           "fx/tool_sparkle03.lua"};
}

void CItemTool::CreateSprites(CMapCell* cell) {
    if (!sprite) {
        sprite = items::MakeSprite(animationName);
        sprite->SetName(name);
        areaSprite = items::MakeSprite("anim/area_20x20", "PositiveDrag");
        ghostSprite = items::MakeSprite(animationName);
        if (!IsGood() && glowAnimation.Length() > 0) glowSprite = items::MakeSprite(glowAnimation, "DoAnim");
    }
    const TVec2 centre = garden::CellCentre(cell->column, cell->row);
    sprite->SetPosition(centre);
    areaSprite->SetPosition(centre);
    ghostSprite->SetPosition(centre);
    if (category == kGarbageBag) PlayBagLook();
}

void CItemTool::PlayBagLook() {
    if (sprite) sprite->SetAnimation(state == kFull ? "Full" : "Empty");
}

void CItemTool::Draw() { items::DrawOneCellItem(this); }

void CItemTool::DrawSparkles() {
    if (!sprite) return;
    // The effects are made when the tool is first drawn: they move on only
    // while drawn, and a garden of thousands of tools does not start with
    // a particle system for every one out of view. Every lying tool glints
    // alike, so the effects share one hosted Lua state, each in a table of
    // its own, rather than a state each.
    for (int i = 0; i < kSparkles; ++i) {
        if (sparkles[i]) continue;
        sparkles[i] = new TLuaParticleSystem(nullptr, TLuaParticleSystem::kHostedState);
        sparkles[i]->Load(kSparkleScripts[i]);
    }
    const TVec2 screen = CCamera::WorldToScreen(sprite->GetPosition());
    for (TLuaParticleSystem* effect : sparkles) {
        if (!effect) continue;
        effect->Update(5);
        effect->Draw(TVec3(screen.x, screen.y - 10.0f, 0.0f));
    }
}

void CItemTool::ReleaseToolSprites() {
    delete glowSprite;
    glowSprite = nullptr;
    for (TLuaParticleSystem*& effect : sparkles) {
        delete effect;
        effect = nullptr;
    }
}
