// CGardener: the gardener link of the inhabitants.
#include "game/inhabitants/gardener/CGardener.h"

#include "game/inhabitants/gardener/CGardenerStatesLink.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CPathManager.h"

using namespace gardener;

namespace {

// Const-only cast for the getters below; a null gardener or one that is not a CPlayer gives null,
// so each getter falls back to its empty value (null, zero vector, empty rect or string, false).
// The setters cast through gardener::AsPlayer instead.
const CPlayer* AsPlayer(const CGardenerBase* gardener) { return dynamic_cast<const CPlayer*>(gardener); }

}  // namespace

// Built on the first call and shared by every later one.
CGardener& CGardener::Get() {
    static CGardener link;
    return link;
}

// Each call makes a new CPlayer.
CGardenerBase* CGardener::CreatePlayer() { return new CPlayer(); }

// Null when the gardener is not a CPlayer, as well as when he carries nothing.
CItem* CGardener::GetCarriedItem(const CGardenerBase* gardener) {
    const CPlayer* player = AsPlayer(gardener);
    return player ? player->carriedItem : nullptr;
}

void CGardener::SetCarriedItem(CGardenerBase* gardener, CItem* item) {
    // Does nothing for a gardener that is not a CPlayer.
    if (CPlayer* player = gardener::AsPlayer(gardener)) player->carriedItem = item;
}

TVec2 CGardener::GetPosition(const CGardenerBase* gardener) {
    const CPlayer* player = AsPlayer(gardener);
    return player ? player->GetSpritePosition() : TVec2();
}

// An empty rect when he has no body sprite, as well as when he is not a CPlayer.
TRect CGardener::GetPictureBounds(const CGardenerBase* gardener) {
    const CPlayer* player = AsPlayer(gardener);
    return player && player->bodySprite ? player->bodySprite->GetBounds(nullptr) : TRect();
}

TString CGardener::GetAnimation(const CGardenerBase* gardener) {
    const CPlayer* player = AsPlayer(gardener);
    return player && player->bodySprite ? player->bodySprite->GetAnimation() : TString();
}

// The animation is set only if he has a body sprite, but the position is set either way.
void CGardener::RestorePose(CGardenerBase* gardener, TString animation, const TVec2& position) {
    CPlayer* player = gardener::AsPlayer(gardener);
    if (!player) return;
    if (player->bodySprite) player->bodySprite->SetAnimation(animation);
    player->SetSpritePosition(position);
}

bool CGardener::GetStopFlag(const CGardenerBase* gardener) {
    const CPlayer* player = AsPlayer(gardener);
    return player && player->stopFlag;
}

// The detour flag is his path's blockedAhead, read straight from the path.
bool CGardener::GetDetourFlag(const CGardenerBase* gardener) {
    const CPlayer* player = AsPlayer(gardener);
    return player && player->path.blockedAhead;
}

void CGardener::SetStopFlag(CGardenerBase* gardener, bool stop) {
    if (CPlayer* player = gardener::AsPlayer(gardener)) player->stopFlag = stop;
}

// Only his path is reset, through CPathManager::ResetPath.
void CGardener::ClearQueues(CGardenerBase* gardener) {
    if (CPlayer* player = gardener::AsPlayer(gardener)) CPathManager::ResetPath(&player->path);
}

void CGardener::UpdatePlayer(CGardenerBase* gardener) {
    if (CPlayer* player = gardener::AsPlayer(gardener)) player->Draw();
}

void CGardener::PlayActionAnimation(CGardenerBase* gardener) {
    if (CPlayer* player = gardener::AsPlayer(gardener)) player->PlayActionAnimation();
}

// Releases the thirteen states through the state link; a state never created stays uncreated.
void CGardener::Reset() { CGardenerStatesLink::Get().ReleaseStates(); }
