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

// Maps a visitor's type, variant, action and facing to sprite assets and animation names, and
// keeps its body, highlight, coin and balloon sprites in step with its state. Balloons are built
// once per visitor as a pool of still sprites, and ShowBalloon only points look.balloon at one of
// them, so clearing the balloon frees nothing. Each tick UpdateAction picks a facing and sets the
// body's clip, while MirrorHighlight copies the body's image, frame and position onto the
// highlight sprite. UpdateBalloon runs an expression state machine over look.expression, timed by
// timers.expressionDeadline, and Draw paints body, highlight, balloon and sale coin in that order.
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
// Walk clips use direction words in place of the facing words, indexed by the same facing value,
// so facing 0 gives StandBack but WalkUp.
const char* const kWalkWords[4] = {"Up", "Down", "Right", "Left"};

// What each need shows and buys: its balloon, the balloon of its anger
// when unmet, and the catalogue's good a kiosk sells for it (none for a
// bench).
struct NeedLook {
    int32_t need;
    int32_t balloon;
    int32_t angerBalloon;
    // A negative good means nothing is sold for the need; NeedGood passes the value on unchanged.
    int32_t good;
};
// Searched linearly by LookOf; a need with no entry here, such as kNoNeed, has no look, and every
// lookup below then returns -1.
const NeedLook kNeedLooks[5] = {
    {CNpc::kHungry, CNpc::kBalloonHotDog, CNpc::kBalloonAngerHotDog, catalogue::kGoodHotdog},
    {CNpc::kTired, CNpc::kBalloonBench, CNpc::kBalloonAngerBench, -1},
    {CNpc::kThirsty, CNpc::kBalloonLemonade, CNpc::kBalloonAngerLemonade, catalogue::kGoodLemonade},
    {CNpc::kTShirt, CNpc::kBalloonTShirt, CNpc::kBalloonAngerTShirt, catalogue::kGoodShirt},
    {CNpc::kToy, CNpc::kBalloonToy, CNpc::kBalloonAngerToy, catalogue::kGoodToy},
};

// Returns a pointer into the static table, valid for the program's whole run, or null when no
// entry's need matches.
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
    // The checks run in order, so a plant or litter item wins over its category and a decoration
    // wins over the road id; an item matching none gets -1, which ShowBalloon turns into no
    // balloon.
    if (!item) return -1;
    if (item->classCode == CItem::kPlant) return CNpc::kBalloonAngerDeadPlant;
    if (item->classCode == CItem::kLitter) return CNpc::kBalloonAngerLitter;
    if (item->category == CItemBuild::kDecorations) return CNpc::kBalloonAngerDirtyMonument;
    if (item->id == CItemBuild::kRoad) return CNpc::kBalloonAngerRoad;
    return -1;
}

}  // namespace

const char* CNpc::BodyAsset(int32_t aType, int32_t aVariant) {
    // Types outside 0..3 yield null. Any variant other than kSpecial picks the first column, so
    // type 1 with kSpecial gives anim/woman_b and type 1 otherwise gives anim/woman_a.
    if (aType < 0 || aType > 3) return nullptr;
    return kBodyAssets[aType][aVariant == kSpecial ? 1 : 0];
}

const char* CNpc::BalloonAsset(int32_t which) {
    return which >= 0 && which < kBalloonCount ? kBalloonAssets[which] : nullptr;
}

// Joins a stem with the facing word, so kSit with facing 2 gives SitRight; an unknown action or a
// facing outside 0..3 gives an empty name, which PlayAnimation ignores.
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
            // Contemplating or complaining while look.reactStanding is set reuses the stand clip;
            // otherwise the Contemple clip plays.
            stem = standing ? "Stand" : "Contemple";
            break;
        case kSit:
            stem = "Sit";
            break;
        case kBuy:
        case kDropLitter:
            // Buying and dropping litter share one clip.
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
        // Jumps straight to the last frame, so the balloon shows its resting pose without playing
        // the pop-in.
        still->SetCurrentFrame(still->GetFrameCount() - 1);
        // The pool owns these sprites; DeleteSprites frees them, while look.balloon only borrows
        // one.
        look.balloons[i] = new Quel::Sprite(still);
        look.balloons[i]->SetName("Balloon");
    }
}

void CNpc::DeleteSprites() {
    if (look.bodySprite) look.bodySprite->SetAnimation("DoAnim");
    if (look.moneySprite) look.moneySprite->SetAnimation("DoAnim");
    delete look.bodySprite;
    delete look.moneySprite;
    delete look.highlightSprite;
    look.bodySprite = look.moneySprite = nullptr;
    look.highlightSprite = nullptr;
    // look.balloon points into the pool, so it is only cleared here, never deleted, before the
    // pool is freed below.
    look.balloon = nullptr;
    for (Quel::Sprite*& sprite : look.balloons) {
        delete sprite;
        sprite = nullptr;
    }
}

void CNpc::CreateBody() {
    // When BodyAsset gives null, the previous look.assetName is kept and the body is rebuilt from
    // it.
    if (const char* asset = BodyAsset(type, variant)) look.assetName = asset;
    // A restored visitor gets its body again: the old sprites go first.
    delete look.bodySprite;
    delete look.highlightSprite;
    delete look.moneySprite;
    // The coin is freed but not rebuilt; ShowSaleDollar creates it again on demand once a body
    // exists.
    look.moneySprite = nullptr;
    look.bodySprite = Quel::AnimatedSprite::Create(look.assetName, 0);
    look.bodySprite->SetAnimation("StandBack");
    look.bodySprite->SetPosition(position);
    look.bodySprite->SetName("npc");
    // The highlight shows the body's own frame, so it needs no script.
    look.highlightSprite = new Quel::Sprite(TAnimatedSprite::Create(0));
    look.highlightSprite->SetName("npc");
    MirrorHighlight();
}

// Falls back to the logical position before CreateBody has run or after DeleteSprites.
TVec2 CNpc::BodyPosition() const { return look.bodySprite ? look.bodySprite->GetPosition() : position; }

void CNpc::SetBodyPosition(const TVec2& at) {
    // Moves only the body sprite, not position; BodyPosition then reports the sprite's place,
    // which PlaceBalloon and ShowSaleDollar follow.
    if (look.bodySprite) look.bodySprite->SetPosition(at);
}

void CNpc::SetHovered(bool on) {
    service.hovered = on;
    if (look.highlightSprite) look.highlightSprite->SetHighlight(on);
}

void CNpc::MirrorHighlight() {
    if (!look.bodySprite || !look.highlightSprite) return;
    const std::shared_ptr<TAnimatedSprite>& body = look.bodySprite->GetAnimatedSprite();
    const std::shared_ptr<TAnimatedSprite> still =
        TAnimatedSprite::AsAnimatedSprite(look.highlightSprite->GetEngineSprite());
    if (body && still) {
        // The image is swapped only when the body has changed clips, so the frame copied next
        // indexes the matching animation.
        if (still->GetAnimation() != body->GetAnimation()) still->SetImage(body->GetAnimation());
        still->SetCurrentFrame(body->GetCurrentFrame());
    }
    look.highlightSprite->SetPosition(look.bodySprite->GetPosition());
}

// ---------------------------------------------------------------- per tick

void CNpc::UpdateAction() {
    // Stand and walk recompute facing and clip every tick; each other listed action goes to
    // UpdateStill, which sets them once.
    switch (look.action) {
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
    // look.animationStarted latches, so facing and clip are set on the first tick only; until it
    // is cleared again, later ticks only mirror the highlight.
    if (!look.animationStarted) {
        look.animationStarted = true;
        UpdateFacing();
        PlayAnimation();
    }
}

void CNpc::UpdateStanding() {
    // A visitor still looking for something counts as searching, including a complainer that has
    // no target yet.
    const bool searching = wishes.wishMode == kWandering || wishes.wishMode == kSearchingNeed ||
                           wishes.wishMode == kSearchingTrashCan || (wishes.wishMode == kComplaining && !wishes.target);
    // While searching with a path still to be found, the visitor faces front rather than toward
    // its next waypoint.
    if (searching && walk.path.status == kPathToSearch) {
        look.facing = kFront;
        PlayAnimation();
    } else {
        UpdateFacing();
        PlayAnimation();
    }
    MirrorHighlight();
}

// Returns false only when sitting on an item whose shape code has no seat rule, leaving the facing
// as it was; every other case sets look.facing and returns true.
bool CNpc::UpdateFacing() {
    TVec2 toward = walk.nextWaypoint;
    const bool reacting =
        state == CActionClaim::Instance() || state == CActionContemple::Instance() || state == CActionUse::Instance();
    const CItem* item = TargetItem();
    if (wishes.target && (reacting || (state == CActionDropGarbage::Instance() && item))) {
        // Cell coordinates are truncated and scaled by 20 before the offsets are added: a target
        // at cell (3.7, 5) aims at (100, 120) for a store, a bench or no item, and at (80, 120)
        // for a plain item.
        const float x = std::trunc(wishes.target->cell.x) * 20.0f, y = std::trunc(wishes.target->cell.y) * 20.0f;
        if (item && item->id == CItemBuild::kSmallFountain)
            toward = TVec2(x + 40, y + 40);
        else if (item && item->id == CItemBuild::kBigFountain)
            toward = TVec2(x + 80, y + 80);
        else if (!item || item->category == CItemBuild::kStores || item->id == CItemBuild::kBench)
            toward = TVec2(x + 40, y + 20);
        else
            toward = TVec2(x + 20, y + 20);
    }
    const TVec2 d = toward - position;
    if (look.action == kSit) {
        // With no item the shape is 0, which falls to the default case and returns false.
        const int32_t shape = item ? item->shapeCode : 0;
        switch (shape) {
            case 72:
                look.facing = kLeft;
                break;
            case 73:
                look.facing = kRight;
                break;
            case 75:
                look.facing = kBack;
                break;
            case 74: {
                look.facing = kFront;
                // Per-type offsets added to the seat's y; a type outside 0..3 uses the first
                // entry.
                static const int32_t kSeatDrop[4] = {21, 22, 23, 26};
                const int32_t k = kSeatDrop[type >= 0 && type < 4 ? type : 0];
                const float x = std::trunc(wishes.target->cell.x) * 20.0f,
                            y = std::trunc(wishes.target->cell.y) * 20.0f;
                // Also moves the body onto the seat, at x+25 for seat 1 and x+58 otherwise: type 2
                // at cell (4, 6) on seat 1 is placed at (105, 153).
                SetBodyPosition(TVec2(x + (service.seat == 1 ? 25.0f : 58.0f), y + 10.0f + float(k)));
                break;
            }
            default:
                return false;
        }
        return true;
    }
    if (look.action == kWalk) {
        // Horizontal wins while |dy|/|dx| is at most 4/3, so d = (3, 4) faces right but d = (3, 5)
        // faces front; a zero dx always picks front or back.
        if (15.0f * std::fabs(d.y) <= 20.0f * std::fabs(d.x) && d.x != 0.0f)
            look.facing = d.x > 0 ? kRight : kLeft;
        else
            look.facing = d.y > 0 ? kFront : kBack;
        return true;
    }
    // Still actions take any horizontal offset as left or right, so only an exact vertical line
    // picks front or back, and a zero offset faces back.
    if (d.x > 0)
        look.facing = kRight;
    else if (d.x < 0)
        look.facing = kLeft;
    else
        look.facing = d.y > 0 ? kFront : kBack;
    return true;
}

void CNpc::PlayAnimation() {
    const TString name = AnimationName(look.action, look.facing, look.reactStanding);
    // An empty name leaves the current clip playing.
    if (look.bodySprite && name.Length() > 0) look.bodySprite->SetAnimation(name);
}

// ---------------------------------------------------------------- balloons

void CNpc::ShowBalloon(int32_t which) {
    // Any out-of-range value, including the -1 the lookups return, clears the balloon.
    look.balloon = which >= 0 && which < kBalloonCount ? look.balloons[which] : nullptr;
}

void CNpc::PlaceBalloon() {
    if (!look.balloon) return;
    const TVec2 body = BodyPosition();
    // Old men and girls carry their balloon lower: for a body at (100, 300) a girl's balloon sits
    // at (120, 232).
    const float up = type == kOldMan ? 72.0f : (type == kGirl ? 68.0f : 80.0f);
    look.balloon->SetPosition(TVec2(body.x + 20.0f, body.y - up));
}

// Returns false when no expression stays running after this tick (a calm visitor leaving, a
// searching, littering or wandering visitor ending its exclamation, or an expired mood) and true
// otherwise; the checks go in priority order and most return at the first that applies.
bool CNpc::UpdateBalloon() {
    const int32_t now = CGardenTime::Clock();
    if (wishes.wishMode == kLeaving && look.expression != kAngry && look.expression != kHappy) return false;
    // The need balloon is shown without setting an expression, so this fires only once: afterwards
    // look.balloon is non-null.
    if (wishes.wishMode == kSearchingNeed && look.expression == kNoExpression && !look.balloon) {
        ShowBalloon(NeedBalloon(wishes.need));
        SetExpressionDeadline();
        return true;
    }
    if (wishes.wishMode == kUsingItem && look.expression == kNoExpression && wishes.actionPlanned &&
        now >= timers.expressionDeadline) {
        look.expression = kExclamation;
        ShowBalloon(kBalloonExclamation);
        return true;
    }
    if (look.expression == kNoExpression &&
        (wishes.wishMode == kContemplating || wishes.wishMode == kComplaining ||
         (wishes.wishMode == kUsingItem && wishes.planAttempted && !wishes.actionPlanned))) {
        // A visitor with a need runs the exclamation with no balloon shown; only a need-free
        // visitor shows the mark.
        look.balloon = nullptr;
        look.expression = kExclamation;
        if (wishes.need == kNoNeed) ShowBalloon(kBalloonExclamation);
        return true;
    }
    // An exclamation while walking to a can or a kiosk, gone once the
    // visitor drops its litter or buys.
    const int32_t doing =
        wishes.wishMode == kDroppingLitter ? kDropLitter : (wishes.wishMode == kSpendingMoney ? kBuy : -1);
    if (doing >= 0 && wishes.target) {
        if (look.expression == kNoExpression && look.action != doing) {
            look.expression = kExclamation;
            ShowBalloon(kBalloonExclamation);
        } else if (look.expression == kExclamation && look.action == doing) {
            look.expression = kNoExpression;
            look.balloon = nullptr;
        }
    }
    // The exclamation resolves once the visitor settles into idle, or into sitting or buying
    // outside kSpendingMoney and kMode10.
    const bool stillAction = look.action == kIdle || ((look.action == kSit || look.action == kBuy) &&
                                                      wishes.wishMode != kSpendingMoney && wishes.wishMode != kMode10);
    if (look.expression == kExclamation && stillAction) {
        look.balloon = nullptr;
        if (wishes.wishMode == kSearchingNeed || wishes.wishMode == kDroppingLitter || wishes.wishMode == kWandering) {
            look.expression = kNoExpression;
            return false;
        }
        if (wishes.wishMode == kComplaining) {
            look.expression = kAngry;
            int32_t which = NeedAngerBalloon(wishes.need);
            if (wishes.need == kNoNeed)
                which = look.reactStanding ? int32_t(kBalloonAnger) : ItemAngerBalloon(TargetItem());
            ShowBalloon(which);
        } else {
            look.expression = kHappy;
            ShowBalloon(kBalloonHappy);
        }
        SetExpressionDeadline();
        return true;
    }
    // After its deadline the specific anger balloon gives way to the generic one and the deadline
    // is set again, so anger spans two deadlines in all.
    if (look.expression == kAngry && look.balloon != look.balloons[kBalloonAnger] && now >= timers.expressionDeadline) {
        SetExpressionDeadline();
        ShowBalloon(kBalloonAnger);
        return true;
    }
    if ((look.expression == kAngry || look.expression == kHappy) && now >= timers.expressionDeadline) {
        look.balloon = nullptr;
        look.expression = kNoExpression;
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

// Any sale other than a kiosk purchase is reported as a ticket; a null kiosk good name is passed
// on as empty.
void CNpc::ShowSaleDollar() {
    const char* good = catalogue::GoodName(catalogue::kGoodTicket);
    if (look.action == kBuy) {
        good = KioskGood(wishes.need);
        if (!good) good = "";
    }
    // The coin exists only while it rises; Draw drops it once its run ends.
    if (!look.moneySprite && look.bodySprite) look.moneySprite = Quel::AnimatedSprite::Create("anim/Dollar", 0);
    if (look.moneySprite) {
        look.moneySprite->SetAnimation("Dollar");
        const TVec2 body = BodyPosition();
        // Starts 70 units above the body's drawn position.
        look.moneySprite->SetPosition(TVec2(body.x, body.y - 70.0f));
    }
    if (CHudLink* hud = CHudLink::Get()) hud->ShowSaleDollar(good);
}

void CNpc::Draw() {
    if (look.bodySprite) look.bodySprite->Draw();
    // The highlight is mirrored just before drawing so it matches the body frame painted this
    // frame, then laid over it at quarter alpha.
    if (IsServed() && look.highlightSprite) {
        MirrorHighlight();
        TDrawSpec& spec = look.highlightSprite->GetEngineSprite()->GetSpec();
        spec.blendMode = 2;
        spec.alpha = 0.25f;
        spec.colour = TVec4(1, 1, 1, 1);
        look.highlightSprite->Draw();
    }
    if (look.balloon) {
        TDrawSpec& spec = look.balloon->GetEngineSprite()->GetSpec();
        spec.blendMode = 0;
        spec.alpha = 1.0f;
        look.balloon->Draw();
    }
    // The coin frees itself once its Dollar clip finishes; a coin set to any other clip, such as
    // DoAnim, is neither drawn nor freed here.
    if (look.moneySprite && look.moneySprite->GetAnimation() == "Dollar") {
        if (look.moneySprite->IsFinished()) {
            delete look.moneySprite;
            look.moneySprite = nullptr;
        } else {
            look.moneySprite->Draw();
        }
    }
}
