// How a visitor looks: its sprites, facing, body animation, balloons and
// drawing.
#include <cmath>

#include "engine/media/TAnimatedSprite.h"
#include "engine/media/TAnimatedTexture.h"
#include "engine/media/TDrawSpec.h"
#include "engine/media/TSprite.h"
#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/shell/QuelSprite.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CHudLink.h"
#include "game/world/screen/CGardenTime.h"

namespace {

const char* const kBalloonAssets[CNpc::kBalloonCount] = {
    "anim/balloon_exclamation",
    "anim/balloon_bench",
    "anim/balloon_lemonade",
    "anim/balloon_hot_dog",
    "anim/balloon_t-shirt",
    "anim/balloon_toy",
    "anim/balloon_happy",
    "anim/balloon_anger",
    "anim/balloon_anger_dead_plant",
    "anim/balloon_anger_dirdy_monument",
    "anim/balloon_anger_trash",
    "anim/balloon_anger_road",
    "anim/balloon_anger_bench",
    "anim/balloon_anger_lemonade",
    "anim/balloon_anger_hot_dog",
    "anim/balloon_anger_t-shirt",
    "anim/balloon_anger_toy",
};

// [type][variant].
const char* const kBodyAssets[4][2] = {{"anim/man_a", "anim/man_tourist"},
                                       {"anim/woman_a", "anim/woman_b"},
                                       {"anim/old_man_a", "anim/old_man_vonu"},
                                       {"anim/girl_a", "anim/girl_b"}};

// Facing order: Back, Front, Right, Left.
const char* const kFacingWords[4] = {"Back", "Front", "Right", "Left"};
const char* const kWalkWords[4] = {"Up", "Down", "Right", "Left"};

// What each need shows and buys: its balloon, the balloon of its anger
// when unmet, and the catalogue's good a kiosk sells for it (none for a
// bench).
struct NeedLook {
    int32_t need;
    int32_t balloon;
    int32_t angerBalloon;
    int32_t good;
};
const NeedLook kNeedLooks[5] = {
    {CNpc::kHungry, CNpc::kBalloonHotDog, CNpc::kBalloonAngerHotDog, catalogue::kGoodHotdog},
    {CNpc::kTired, CNpc::kBalloonBench, CNpc::kBalloonAngerBench, -1},
    {CNpc::kThirsty, CNpc::kBalloonLemonade, CNpc::kBalloonAngerLemonade, catalogue::kGoodLemonade},
    {CNpc::kTShirt, CNpc::kBalloonTShirt, CNpc::kBalloonAngerTShirt, catalogue::kGoodShirt},
    {CNpc::kToy, CNpc::kBalloonToy, CNpc::kBalloonAngerToy, catalogue::kGoodToy},
};

const NeedLook* LookOf(int32_t need) {
    for (const NeedLook& look : kNeedLooks)
        if (look.need == need) return &look;
    return nullptr;
}

// The balloon of a need (none for no need).
int32_t NeedBalloon(int32_t need) {
    const NeedLook* look = LookOf(need);
    return look ? look->balloon : -1;
}

// The anger balloon of an unmet need.
int32_t NeedAngerBalloon(int32_t need) {
    const NeedLook* look = LookOf(need);
    return look ? look->angerBalloon : -1;
}

// The anger balloon of a complaint about an item.
int32_t ItemAngerBalloon(const CItem* item) {
    if (!item) return -1;
    if (item->classCode == CItem::kPlant) return CNpc::kBalloonAngerDeadPlant;
    if (item->classCode == CItem::kLitter) return CNpc::kBalloonAngerLitter;
    if (item->category == CItemBuild::kDecorations) return CNpc::kBalloonAngerDirtyMonument;
    if (item->id == CItemBuild::kRoad) return CNpc::kBalloonAngerRoad;
    return -1;
}

}  // namespace

const char* CNpc::BodyAsset(int32_t aType, int32_t aVariant) {
    if (aType < 0 || aType > 3) return nullptr;
    return kBodyAssets[aType][aVariant == kSpecial ? 1 : 0];
}

const char* CNpc::BalloonAsset(int32_t which) {
    return which >= 0 && which < kBalloonCount ? kBalloonAssets[which] : nullptr;
}

TString CNpc::AnimationName(int32_t anAction, int32_t aFacing, bool standing) {
    if (aFacing < 0 || aFacing > 3) return TString();
    const char* stem = nullptr;
    switch (anAction) {
        case kStand:
        case kIdle:
            stem = "Stand";
            break;
        case kWalk:
            return TString("Walk") + kWalkWords[aFacing];
        case kContemplate:
        case kComplain:
            stem = standing ? "Stand" : "Contemple";
            break;
        case kSit:
            stem = "Sit";
            break;
        case kBuy:
        case kDropLitter:
            stem = "DropGarbage";
            break;
        default:
            return TString();
    }
    return TString(stem) + kFacingWords[aFacing];
}

// ---------------------------------------------------------------- sprites

// A balloon's animation pops it in and leaves it on its last frame. The pool
// is built long before a visitor first shows one, so a balloon always shows
// that rest frame: it is a still sprite of the shared animation, with no
// script of its own.
void CNpc::CreateBalloons() {
    for (int32_t i = 0; i < kBalloonCount; ++i) {
        const std::shared_ptr<TAnimatedSprite> still = TAnimatedSprite::Create(0);
        still->SetImage(TAnimatedTexture::Get(kBalloonAssets[i], "", ""));
        still->SetCurrentFrame(still->GetFrameCount() - 1);
        balloons[i] = new Quel::Sprite(still);
        balloons[i]->SetName("Balloon");
    }
}

void CNpc::DeleteSprites() {
    if (bodySprite) bodySprite->SetAnimation("DoAnim");
    if (moneySprite) moneySprite->SetAnimation("DoAnim");
    delete bodySprite;
    delete moneySprite;
    delete highlightSprite;
    bodySprite = moneySprite = nullptr;
    highlightSprite = nullptr;
    balloon = nullptr;
    for (Quel::Sprite*& sprite : balloons) {
        delete sprite;
        sprite = nullptr;
    }
}

void CNpc::CreateBody() {
    if (const char* asset = BodyAsset(type, variant)) assetName = asset;
    // A restored visitor gets its body again: the old sprites go first.
    delete bodySprite;
    delete highlightSprite;
    delete moneySprite;
    moneySprite = nullptr;
    bodySprite = Quel::AnimatedSprite::Create(assetName, 0);
    bodySprite->SetAnimation("StandBack");
    bodySprite->SetPosition(position);
    bodySprite->SetName("npc");
    // The highlight shows the body's own frame, so it needs no script.
    highlightSprite = new Quel::Sprite(TAnimatedSprite::Create(0));
    highlightSprite->SetName("npc");
    MirrorHighlight();
}

TVec2 CNpc::BodyPosition() const { return bodySprite ? bodySprite->GetPosition() : position; }

void CNpc::SetBodyPosition(const TVec2& at) {
    if (bodySprite) bodySprite->SetPosition(at);
}

void CNpc::MirrorHighlight() {
    if (!bodySprite || !highlightSprite) return;
    const std::shared_ptr<TAnimatedSprite>& body = bodySprite->GetAnimatedSprite();
    const std::shared_ptr<TAnimatedSprite> still =
        TAnimatedSprite::AsAnimatedSprite(highlightSprite->GetEngineSprite());
    if (body && still) {
        if (still->GetAnimation() != body->GetAnimation()) still->SetImage(body->GetAnimation());
        still->SetCurrentFrame(body->GetCurrentFrame());
    }
    highlightSprite->SetPosition(bodySprite->GetPosition());
}

// ---------------------------------------------------------------- per tick

void CNpc::UpdateAction() {
    switch (action) {
        case kStand:
            UpdateStanding();
            break;
        case kWalk:
            UpdateWalk();
            break;
        case kContemplate:
        case kComplain:
        case kSit:
        case kBuy:
        case kDropLitter:
        case kIdle:
            UpdateStill();
            break;
        default:
            break;
    }
}

void CNpc::UpdateStill() {
    MirrorHighlight();
    if (!animationStarted) {
        animationStarted = true;
        UpdateFacing();
        PlayAnimation();
    }
}

void CNpc::UpdateStanding() {
    const bool searching = wishMode == kWandering || wishMode == kSearchingNeed || wishMode == kSearchingTrashCan ||
                           (wishMode == kComplaining && !target);
    if (searching && path.status == kPathToSearch) {
        facing = kFront;
        PlayAnimation();
    } else {
        UpdateFacing();
        PlayAnimation();
    }
    MirrorHighlight();
}

bool CNpc::UpdateFacing() {
    TVec2 look = nextWaypoint;
    const bool reacting =
        state == CActionClaim::Instance() || state == CActionContemple::Instance() || state == CActionUse::Instance();
    const CItem* item = TargetItem();
    if (target && (reacting || (state == CActionDropGarbage::Instance() && item))) {
        const float x = std::trunc(target->cell.x) * 20.0f, y = std::trunc(target->cell.y) * 20.0f;
        if (item && item->id == CItemBuild::kSmallFountain)
            look = TVec2(x + 40, y + 40);
        else if (item && item->id == CItemBuild::kBigFountain)
            look = TVec2(x + 80, y + 80);
        else if (!item || item->category == CItemBuild::kStores || item->id == CItemBuild::kBench)
            look = TVec2(x + 40, y + 20);
        else
            look = TVec2(x + 20, y + 20);
    }
    const TVec2 d = look - position;
    if (action == kSit) {
        const int32_t shape = item ? item->shapeCode : 0;
        switch (shape) {
            case 72:
                facing = kLeft;
                break;
            case 73:
                facing = kRight;
                break;
            case 75:
                facing = kBack;
                break;
            case 74: {
                facing = kFront;
                static const int32_t kSeatDrop[4] = {21, 22, 23, 26};
                const int32_t k = kSeatDrop[type >= 0 && type < 4 ? type : 0];
                const float x = std::trunc(target->cell.x) * 20.0f, y = std::trunc(target->cell.y) * 20.0f;
                SetBodyPosition(TVec2(x + (seat == 1 ? 25.0f : 58.0f), y + 10.0f + float(k)));
                break;
            }
            default:
                return false;
        }
        return true;
    }
    if (action == kWalk) {
        if (15.0f * std::fabs(d.y) <= 20.0f * std::fabs(d.x) && d.x != 0.0f)
            facing = d.x > 0 ? kRight : kLeft;
        else
            facing = d.y > 0 ? kFront : kBack;
        return true;
    }
    if (d.x > 0)
        facing = kRight;
    else if (d.x < 0)
        facing = kLeft;
    else
        facing = d.y > 0 ? kFront : kBack;
    return true;
}

void CNpc::PlayAnimation() {
    const TString name = AnimationName(action, facing, reactStanding);
    if (bodySprite && name.Length() > 0) bodySprite->SetAnimation(name);
}

// ---------------------------------------------------------------- balloons

void CNpc::ShowBalloon(int32_t which) { balloon = which >= 0 && which < kBalloonCount ? balloons[which] : nullptr; }

void CNpc::PlaceBalloon() {
    if (!balloon) return;
    const TVec2 body = BodyPosition();
    const float up = type == kOldMan ? 72.0f : (type == kGirl ? 68.0f : 80.0f);
    balloon->SetPosition(TVec2(body.x + 20.0f, body.y - up));
}

bool CNpc::UpdateBalloon() {
    const int32_t now = CGardenTime::Clock();
    if (wishMode == kLeaving && expression != kAngry && expression != kHappy) return false;
    if (wishMode == kSearchingNeed && expression == kNoExpression && !balloon) {
        ShowBalloon(NeedBalloon(need));
        SetExpressionDeadline();
        return true;
    }
    if (wishMode == kUsingItem && expression == kNoExpression && actionPlanned && now >= expressionDeadline) {
        expression = kExclamation;
        ShowBalloon(kBalloonExclamation);
        return true;
    }
    if (expression == kNoExpression && (wishMode == kContemplating || wishMode == kComplaining ||
                                        (wishMode == kUsingItem && planAttempted && !actionPlanned))) {
        balloon = nullptr;
        expression = kExclamation;
        if (need == kNoNeed) ShowBalloon(kBalloonExclamation);
        return true;
    }
    // An exclamation while walking to a can or a kiosk, gone once the
    // visitor drops its litter or buys.
    const int32_t doing = wishMode == kDroppingLitter ? kDropLitter : (wishMode == kSpendingMoney ? kBuy : -1);
    if (doing >= 0 && target) {
        if (expression == kNoExpression && action != doing) {
            expression = kExclamation;
            ShowBalloon(kBalloonExclamation);
        } else if (expression == kExclamation && action == doing) {
            expression = kNoExpression;
            balloon = nullptr;
        }
    }
    const bool stillAction =
        action == kIdle || ((action == kSit || action == kBuy) && wishMode != kSpendingMoney && wishMode != kMode10);
    if (expression == kExclamation && stillAction) {
        balloon = nullptr;
        if (wishMode == kSearchingNeed || wishMode == kDroppingLitter || wishMode == kWandering) {
            expression = kNoExpression;
            return false;
        }
        if (wishMode == kComplaining) {
            expression = kAngry;
            int32_t which = NeedAngerBalloon(need);
            if (need == kNoNeed) which = reactStanding ? int32_t(kBalloonAnger) : ItemAngerBalloon(TargetItem());
            ShowBalloon(which);
        } else {
            expression = kHappy;
            ShowBalloon(kBalloonHappy);
        }
        SetExpressionDeadline();
        return true;
    }
    if (expression == kAngry && balloon != balloons[kBalloonAnger] && now >= expressionDeadline) {
        SetExpressionDeadline();
        ShowBalloon(kBalloonAnger);
        return true;
    }
    if ((expression == kAngry || expression == kHappy) && now >= expressionDeadline) {
        balloon = nullptr;
        expression = kNoExpression;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- sale and drawing

int32_t CNpc::NeedGood(int32_t aNeed) {
    const NeedLook* look = LookOf(aNeed);
    return look ? look->good : -1;
}

const char* CNpc::KioskGood(int32_t aNeed) { return catalogue::GoodName(NeedGood(aNeed)); }

void CNpc::ShowSaleDollar() {
    const char* good = catalogue::GoodName(catalogue::kGoodTicket);
    if (action == kBuy) {
        good = KioskGood(need);
        if (!good) good = "";
    }
    // The coin exists only while it rises; Draw drops it once its run ends.
    if (!moneySprite && bodySprite) moneySprite = Quel::AnimatedSprite::Create("anim/Dollar", 0);
    if (moneySprite) {
        moneySprite->SetAnimation("Dollar");
        const TVec2 body = BodyPosition();
        moneySprite->SetPosition(TVec2(body.x, body.y - 70.0f));
    }
    if (CHudLink* hud = CHudLink::Get()) hud->ShowSaleDollar(good);
}

void CNpc::Draw() {
    if (bodySprite) bodySprite->Draw();
    if (IsServed() && highlightSprite) {
        MirrorHighlight();
        TDrawSpec& spec = highlightSprite->GetEngineSprite()->GetSpec();
        spec.blendMode = 2;
        spec.alpha = 0.25f;
        spec.colour = TVec4(1, 1, 1, 1);
        highlightSprite->Draw();
    }
    if (balloon) {
        TDrawSpec& spec = balloon->GetEngineSprite()->GetSpec();
        spec.blendMode = 0;
        spec.alpha = 1.0f;
        balloon->Draw();
    }
    if (moneySprite && moneySprite->GetAnimation() == "Dollar") {
        if (moneySprite->IsFinished()) {
            delete moneySprite;
            moneySprite = nullptr;
        } else {
            moneySprite->Draw();
        }
    }
}
