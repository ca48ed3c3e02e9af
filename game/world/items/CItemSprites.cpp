// CItem's sprites: the base teardown's sprite half, the saved look, and what
// the rules show on the sprites.
#include "game/shell/QuelSprite.h"
#include "game/world/items/CItem.h"
#include "game/world/items/ItemCatalogue.h"

void CItem::ReleaseSprites() {
    if (sprite) {
        if (const char* look = catalogue::RestLook(sprite->GetName().CStr())) sprite->SetAnimation(look);
    }
    delete areaSprite;
    areaSprite = nullptr;
    delete sprite;
    sprite = nullptr;
    delete ghostSprite;
    ghostSprite = nullptr;
}

CItemLook CItem::SavedLook() const {
    if (!sprite) return CItemLook{};
    return CItemLook{sprite->GetAnimation(), sprite->GetCurrentFrame()};
}

void CItem::ShowSavedLook(const CItemLook& look) {
    if (!sprite) return;
    // The animation first, then its frame, so that the frame is not lost to
    // the animation's restart.
    sprite->SetAnimation(look.animation);
    sprite->SetCurrentFrame(look.frame);
}

void CItem::PlayLook(const TString& animation) {
    if (sprite) sprite->SetAnimation(animation);
}

void CItem::GhostFollowsLook() {
    if (ghostSprite && sprite && !(sprite->GetAnimation() == "DoAnim"))
        ghostSprite->SetAnimation(sprite->GetAnimation());
}

void CItem::ShowSprite(Quel::AnimatedSprite* sprite, bool shown) {
    if (sprite) sprite->SetVisible(shown);
}

bool CItem::LookFinished() const { return sprite && sprite->IsFinished(); }

TVec2 CItem::LookPosition() const { return sprite ? sprite->GetPosition() : TVec2(); }
