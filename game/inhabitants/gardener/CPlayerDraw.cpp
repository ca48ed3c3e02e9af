// CPlayer::Draw: the body, then the dig effect or the walking effect.
#include "engine/media/TLuaParticleSystem.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// The effect is drawn in screen space at depth 1, so it follows the camera.
void DrawEffect(TLuaParticleSystem* effect, const TVec2& world) {
    const TVec2 screen = CCamera::WorldToScreen(world);
    effect->Draw(TVec3(screen.x, screen.y, 1.0f));
}

}  // namespace

void CPlayer::Draw() {
    if (bodySprite) bodySprite->Draw();
    const TVec2 body = GetSpritePosition();
    // Truncated to whole pixels. For example, (410.7, 450.2) becomes (410, 450).
    const TVec2 at(float(int32_t(body.x)), float(int32_t(body.y)));
    if (action == kDig) {
        if (CActionDig* dig = CActionDig::Existing(); dig && dig->effect) {
            // Advanced by a fixed 16 per draw, whatever the frame's real length.
            dig->effect->Update(16);
            DrawEffect(dig->effect, at);
        }
    } else if (action == kWalk) {
        CActionMove* move = CActionMove::Existing();
        if (!move || !move->effectOn || !move->effect) return;
        // Five pixels above the body, and the cell under that point decides the rate. For example,
        // body y 450 tests y 445 divided by kCellPixels.
        const TVec2 point(at.x, at.y - 5.0f);
        const int32_t x = int32_t(point.x) / garden::kCellPixels, y = int32_t(point.y) / garden::kCellPixels;
        const CGameWindowState* garden = CGameWindowState::Instance();
        const bool overHole =
            garden && garden::IsInGrid(x, y) && garden->grid.GetCell(x, y)->occClass == CMapCell::kHole;
        // The walking effect advances four times as fast over a hole as elsewhere.
        move->effect->Update(overHole ? 32 : 8);
        DrawEffect(move->effect, point);
    }
}
