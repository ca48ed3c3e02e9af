// CGameWindow's tick: every 8 ms the clock, the autosave, the tutorial or
// the camera, the music, the bird, the week, the certificates, the cell
// pass, the plant bonuses, the held item's feedback, the lake, the carried
// item and the world controller.
#include <execinfo.h>

#include <algorithm>
#include <new>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TCrashReporter.h"
#include "engine/foundation/TLog.h"
#include "engine/media/TSound.h"
#include "engine/ui/TWindowManager.h"
#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CLakeManager.h"
#include "game/world/links/CAnimalLink.h"
#include "game/world/links/CCertificateLink.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/save/CSaveGame.h"
#include "game/world/screen/CGameWindow.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/stats/CStatistics.h"
#include "platform/win32/Win32Rand.h"

namespace {

// The cells the tick updates: the two outermost rows and columns on each
// side stay still.
constexpr int32_t kFirstUpdated = 2;
constexpr int32_t kLastUpdated = 77;

// The camera's bounds.
constexpr float kCameraMinX = 400.0f;
constexpr float kCameraMaxX = 1136.0f;
constexpr float kCameraMinY = 300.0f;
constexpr float kCameraMaxY = 1236.0f;

// The bird's flight: the edges it starts at and the band of rows it flies in.
constexpr float kBirdLeft = -50.0f;
constexpr float kBirdRight = 1560.0f;
constexpr int32_t kBirdTop = 30;
constexpr int32_t kBirdBottom = 1500;

// The music lives for the whole program, across gardens.
const char* const kTracks[3] = {"audio/music/music_peace.ogg", "audio/music/eden.ogg",
                                "audio/music/music_time_for_zen.ogg"};
bool gMusicStart = true;
int32_t gMusicTrack = 0;
// When the next track is due, in engine time: the music plays on while a
// dialog over the garden holds its clock and from one garden to the next
// (whose clock starts again from its save), so the game clock cannot time it.
uint32_t gMusicDue = 0;

// The runtime's shuffle: element i swaps with element r mod (i + 1), r made
// of as many 15-bit draws as the index needs.
void Shuffle(std::vector<CItem*>& list) {
    for (size_t i = 1; i < list.size(); ++i) {
        uint64_t r = uint64_t(win::rand());
        for (uint64_t bound = win::kRandMax; bound < i; bound = (bound << 15) | win::kRandMax)
            r = (r << 15) | uint64_t(win::rand());
        std::swap(list[i], list[size_t(r % (i + 1))]);
    }
}

// The camera follows a pointer at the garden's edge.
void ScrollCamera(CGameWindowState& garden) {
    ViewCamera& view = garden.view;
    PointerInput& pointer = garden.pointer;
    const float px = float(pointer.event[0]), py = float(pointer.event[1]);
    const float e = float(view.distLimitCam), s = float(view.acelerationCam);
    // Only a pointer over the picture asks for another part of the garden:
    // not one that has left the window (for another program, say), nor one
    // whose last point lies off the picture (the point a window reports as
    // the pointer leaves it). Full screen gives points on the bars beside
    // the picture its nearest edge, so there they count as that edge.
    const bool onPicture = !pointer.outside && px >= 0.0f && py >= 0.0f && px < 800.0f && py < 600.0f;
    // A pointer resting on a HUD widget at an edge (the shop's tray along
    // the bottom, the money at the top) is working that widget, not asking
    // for another part of the garden; so is one on the place of such a
    // widget that has just gone by itself (the shop's tray that closed under
    // it), until it moves.
    const bool overGarden =
        onPicture && !garden.IsHudWidgetAt(TPoint{pointer.event[0], pointer.event[1]}) && !pointer.IsOnClosedWindow();
    const bool right = overGarden && px >= 800.0f - e, left = overGarden && px <= e;
    const bool bottom = overGarden && py >= 600.0f - e, top = overGarden && py <= e;
    if (right || left || ((bottom || top) && (px >= 550.0f || px <= 250.0f))) {
        if (px > 400.0f) view.camera->x += s;
        if (px < 400.0f) view.camera->x -= s;
    }
    if (bottom || top || ((right || left) && (py >= 350.0f || py <= 250.0f))) {
        if (py > 300.0f) view.camera->y += s;
        if (py < 300.0f) view.camera->y -= s;
    }
    if (!view.scrollStarted) {
        view.scrollStarted = true;
        view.scrollLast = *view.camera;
    }
    const float now[2] = {view.camera->x, view.camera->y};
    const float last[2] = {view.scrollLast.x, view.scrollLast.y};
    for (int32_t axis = 0; axis < 2; ++axis) {
        if (view.scrollMoving[axis] && now[axis] == last[axis]) {
            view.scrollMoving[axis] = false;
            view.moving = false;
        } else if (!view.scrollMoving[axis] && now[axis] != last[axis]) {
            view.scrollMoving[axis] = true;
            view.moving = true;
        }
    }
    view.camera->x = std::max(std::min(view.camera->x, kCameraMaxX), kCameraMinX);
    view.camera->y = std::max(std::min(view.camera->y, kCameraMaxY), kCameraMinY);
    view.scrollLast = *view.camera;
}

// The bird crossing the garden now and then.
void UpdateBird(CGameWindowState& garden) {
    BirdFlight& birds = garden.birds;
    const GardenClock& clock = garden.clock;
    CAnimalLink* animals = CAnimalLink::Get();
    if (!animals || !birds.bird) return;
    if (birds.nextTime <= clock.gameClock && !birds.flying) {
        birds.flying = true;
        birds.direction = CGardenTime::Roll(1, 2);
        animals->SetVisible(birds.bird, true);
        if (birds.direction == 1) {
            animals->PlayDirectionAnimation(birds.bird, 2);
            animals->SetPosition(birds.bird, TVec2(kBirdLeft, float(CGardenTime::Roll(kBirdTop, kBirdBottom))));
        } else {
            animals->PlayDirectionAnimation(birds.bird, 3);
            animals->SetPosition(birds.bird, TVec2(kBirdRight, float(CGardenTime::Roll(kBirdTop, kBirdBottom))));
        }
    }
    if (!birds.flying) return;
    TVec2 position = animals->GetPosition(birds.bird);
    bool ended = false;
    if (birds.direction == 1) {
        position.x += float(birds.speed);
        ended = position.x > kBirdRight;
    } else {
        position.x -= float(birds.speed);
        ended = position.x < kBirdLeft;
    }
    animals->SetPosition(birds.bird, position);
    if (ended) {
        birds.flying = false;
        birds.nextTime = CGardenTime::After(clock.gameClock, CGardenTime::Roll(birds.minInterval, birds.maxInterval));
    }
}

// A grown flower drawn for a bonus.
void UpdateBonusFlowers(CGameWindowState& garden) {
    const GardenClock& clock = garden.clock;
    Shuffle(garden.grid.bonusFlowers);
    auto* flower = static_cast<CItemPlant*>(garden.grid.bonusFlowers.front());
    const CItemPlant::BonusState& bonus = CItemPlant::Bonus();
    // A flower whose draw failed stays a candidate: the next offer comes when
    // the failed draw's 40 s have passed.
    if (flower->stage == 5 && bonus.flowerBonusOpen && !flower->flowerBonus && clock.gameClock >= bonus.nextBonusTime)
        flower->GrantBonus();
}

// The grown trees' bonuses and extra stage, and their guests.
void UpdateGrownTrees(CGameWindowState& garden) {
    const GardenClock& clock = garden.clock;
    CMapCell* grid = garden.grid.cells;
    const CItemPlant::BonusState& bonus = CItemPlant::Bonus();
    if (clock.gameClock >= bonus.nextBonusTime) {
        Shuffle(garden.grid.grownTrees);
        auto* tree = static_cast<CItemPlant*>(garden.grid.grownTrees.front());
        if (bonus.treeBonusOpen && !tree->treeBonus) tree->GrantBonus();
    }
    if (clock.gameClock >= bonus.nextExtraStageTime) {
        Shuffle(garden.grid.grownTrees);
        auto* tree = static_cast<CItemPlant*>(garden.grid.grownTrees.front());
        if (bonus.extraStageOpen && !tree->extraStage) tree->GrantExtraStage();
    }
    for (CItem* item : garden.grid.grownTrees) {
        auto* tree = static_cast<CItemPlant*>(item);
        if (!tree->treeBonus || !tree->sprite) continue;
        const TVec2 at = tree->sprite->GetPosition();
        tree->UpdateGuests(int32_t(at.x / 20.0f), int32_t(at.y / 20.0f), grid);
    }
}

}  // namespace

bool CGameWindow::Update() {
    // A screen that holds no garden has nothing to tick.
    if (mCleared || !IsRegistered()) return true;
    // A memory fault is left to the crash reporter: the process ends with a
    // report, and a damaged garden is never autosaved over a good file.
    try {
        UpdateGarden();
    } catch (const std::bad_alloc&) {
        Log("ERROR: CGameWindow::Update: out of memory; this tick is abandoned.");
        void* frames[64];
        const int count = backtrace(frames, 64);
        WriteStackTrace(2, frames, count, 0, "%f(%l) : %m at %s\n");
    }
    return true;
}

void CGameWindow::UpdateGarden() {
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
    const int32_t before = this->clock.gameClock;
    mFrameTimer.Tick();
    // The clock stops at its end rather than wrap to a negative time, which
    // would make every deadline due at once and could not be saved.
    if (mFrameTimer.mTotal > uint32_t(CGardenTime::kClockEnd)) {
        if (before < CGardenTime::kClockEnd)
            Log("Garden: the game clock has reached its end (%d ms); garden time stands still", CGardenTime::kClockEnd);
        mFrameTimer.mTotal = uint32_t(CGardenTime::kClockEnd);
    }
    this->clock.gameClock = int32_t(mFrameTimer.mTotal);
    this->clock.frameTime = this->clock.gameClock - before;
    const int32_t clock = this->clock.gameClock;

    if (pointer.repeatClick) OnClick(TPoint{pointer.event[0], pointer.event[1]});

    // A save closes the message on screen (the file keeps only the queue):
    // the autosave waits until the player has read it or let it go.
    CMessageLink* messages = CMessageLink::Get();
    const bool messageShown = messages && messages->IsMessageShown();
    if (this->clock.autosaveOn && !tutorial.on && clock >= this->clock.nextSaveTime && !messageShown) {
        save::Autosave(*this);
        this->clock.nextSaveTime = CGardenTime::After(clock, this->clock.SaveInterval());
    }

    if (tutorial.on) {
        UpdateTutorial();
        GiveKeptTutorialClick();
    } else
        ScrollCamera(*this);
    UpdateMusic();
    UpdateBird(*this);

    CHudLink* hud = CHudLink::Get();
    this->clock.paused = false;
    if (hud) hud->PauseCoinSound(false);

    CStatistics& stats = CStatistics::Instance();
    if (clock >= this->clock.weekEndTime)
        stats.newWeek = true;
    else if (stats.newWeek)
        stats.newWeek = false;
    if (stats.newWeek) {
        this->clock.weekEndTime = CGardenTime::After(clock, this->clock.timeEndWeek);
        stats.RollOverWeek();
    }

    if (CCertificateLink* certificates = CCertificateLink::Get(); certificates && !tutorial.on)
        certificates->EvaluateCertificates();

    for (int32_t x = kFirstUpdated; x <= kLastUpdated; ++x) {
        for (int32_t y = kFirstUpdated; y <= kLastUpdated; ++y) {
            CMapCell* cell = grid.GetCell(x, y);
            if (CItem* item = cell->GetItem(1); item && item->updatePending) {
                // Only a closing hole has a deadline: an open one (a fresh
                // dig) stays and gets its shape from its update. A hole that
                // a queued order is to fill (seeds or a sprout clicked on
                // the hole a queued dig-up leaves) waits for that order: the
                // gardener may first fetch the packet from afar.
                const bool hole = item->classCode == CItem::kHole;
                const bool due = hole && item->closing && clock >= static_cast<CItemHole*>(item)->closeDeadline;
                if (due && cell->reserved) {
                    // Closes once that order is done or called off.
                } else if ((item->closing && !hole) || due) {
                    CGameLogic::Instance()->ReplaceGrassWithHole(cell, grid);
                } else {
                    item->Update(y, x, grid.cells);
                }
            }
            if (CItem* item = cell->GetItem(2); item && item->updatePending) item->Update(y, x, grid.cells);
        }
    }

    TellPlantDeaths();
    if (!grid.bonusFlowers.empty()) UpdateBonusFlowers(*this);
    if (!grid.grownTrees.empty()) UpdateGrownTrees(*this);

    FollowPointer();
    pointer.world = ScreenToWorld(pointer.screen);
    int32_t cx = int32_t(pointer.world.x / 20.0f), cy = int32_t(pointer.world.y / 20.0f);
    GardenGrid::AnchorHeldCell(CHand::Get().footprint, !CHand::Get().IsEmpty(), &cx, &cy);
    const CHandItem hand = hud ? hud->GetHandItem() : CHandItem();

    if (hud && (pointer.dragMode || pointer.deleteMode) && hand.sprite && hand.feedback) {
        if (CheckPlacement(cx, cy)) {
            hand.sprite->SetColor(TVec4(1, 1, 1, 1));
            hand.feedback->SetAnimation("PositiveDrag");
        } else {
            hand.sprite->SetColor(TVec4(1, 0.6f, 0.6f, 1));
            hand.feedback->SetAnimation("NegativeDrag");
        }
        hud->SnapHeldItemToGrid(TVec2(float(int32_t(pointer.screen.x)), float(int32_t(pointer.screen.y))));
    }

    CLakeManager::Instance()->Update();

    if (CGardenerLink* link = CGardenerLink::Get(); link && gardener)
        if (CItem* carried = link->GetCarriedItem(gardener); carried && carried->updatePending)
            carried->Update(0, 0, nullptr);

    aim.At(pointer.world, TPoint{int32_t(pointer.screen.x), int32_t(pointer.screen.y)}, false);
    aim.TrackPointed();
    cover.Track(*this);
    CGameLogic::Instance()->Update(grid.cells);
    // Last: the box it opens stands the garden still from the next update.
    if (notice.label.Length() > 0) ShowNotice();
}

TVec2 CGameWindow::ScreenToWorld(const TVec2& screenPoint) const {
    return TVec2((view.camera->x + 400.0f) - (800.0f - screenPoint.x),
                 (view.camera->y + 300.0f) - (600.0f - screenPoint.y));
}

void CGameWindow::FollowPointer() {
    // Over a HUD button the garden hears no moves; when the button then goes
    // away under a resting pointer (the choice's buttons after an answer),
    // the garden would keep the point it heard last, with that point's item
    // highlighted and its tooltip beside the pointer, until the next move.
    const TPoint at{pointer.event[0], pointer.event[1]};
    // The other way round: a HUD button that came under the resting pointer
    // (the shop's tray sliding in under it) heard no move, so it showed no
    // rollover and its tooltip never came. It is given the move it missed
    // (not once the pointer has left the window: the widget it left stays).
    if (IsHudWidgetAt(at)) {
        if (!pointer.outside) HandToHudWidget(kEventMouseMove, at);
        return;
    }
    if (at.x == mFollowedEvent.x && at.y == mFollowedEvent.y) return;
    mFollowedEvent = at;
    const TVec2 screen(float(at.x), float(at.y));
    pointer.screen = screen;
    if (view.camera) {
        const TVec2 world = ScreenToWorld(screen);
        pointer.worldRect = TRect(int32_t(world.x), int32_t(world.y), int32_t(world.x), int32_t(world.y));
    }
}

void CGameWindow::UpdateMusic() {
    if (gMusicStart) {
        mSounds[kMusic] = TSound::Get(kTracks[gMusicTrack], true, 1001);
        float seconds = 0.0f;
        if (mSounds[kMusic]) {
            mSounds[kMusic]->Play(false);
            seconds = mSounds[kMusic]->GetLength();
        }
        const int32_t wait = music.musicTime + int32_t(seconds * 1000.0f);
        music.nextTrackTime = CGardenTime::After(clock.gameClock, wait);
        gMusicDue = GetEngineTime() + uint32_t(std::max(wait, 0));
        gMusicStart = false;
    } else if (int32_t(GetEngineTime() - gMusicDue) >= 0) {
        gMusicTrack = (gMusicTrack + 1) % 3;
        gMusicStart = true;
    }
}
