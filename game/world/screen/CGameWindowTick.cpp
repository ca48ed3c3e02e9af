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
#include "game/world/links/CPointerLink.h"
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
    const int32_t before = gameClock;
    mFrameTimer.Tick();
    // The clock stops at its end rather than wrap to a negative time, which
    // would make every deadline due at once and could not be saved.
    if (mFrameTimer.mTotal > uint32_t(CGardenTime::kClockEnd)) {
        if (before < CGardenTime::kClockEnd)
            Log("Garden: the game clock has reached its end (%d ms); garden time stands still", CGardenTime::kClockEnd);
        mFrameTimer.mTotal = uint32_t(CGardenTime::kClockEnd);
    }
    gameClock = int32_t(mFrameTimer.mTotal);
    frameTime = gameClock - before;
    const int32_t clock = gameClock;

    if (repeatClick) OnClick(TPoint{pointerEvent[0], pointerEvent[1]});

    if (autosaveOn && !tutorialOn && clock >= nextSaveTime) {
        SaveGame();
        nextSaveTime = CGardenTime::After(clock, SaveInterval());
    }

    if (tutorialOn)
        UpdateTutorial();
    else
        ScrollCamera();
    UpdateMusic();
    UpdateBird();

    CHudLink* hud = CHudLink::Get();
    paused = false;
    if (hud) hud->PauseCoinSound(false);

    CStatistics& stats = CStatistics::Instance();
    if (clock >= weekEndTime)
        stats.mNewWeek = true;
    else if (stats.mNewWeek)
        stats.mNewWeek = false;
    if (stats.mNewWeek) {
        weekEndTime = CGardenTime::After(clock, timeEndWeek);
        stats.RollOverWeek();
    }

    if (CCertificateLink* certificates = CCertificateLink::Get(); certificates && !tutorialOn)
        certificates->EvaluateCertificates();

    for (int32_t x = kFirstUpdated; x <= kLastUpdated; ++x) {
        for (int32_t y = kFirstUpdated; y <= kLastUpdated; ++y) {
            CMapCell* cell = GetCell(x, y);
            if (CItem* item = cell->GetItem(1); item && item->updatePending) {
                // Only a closing hole has a deadline: an open one (a fresh
                // dig) stays and gets its shape from its update.
                const bool hole = item->classCode == CItem::kHole;
                if ((item->closing && !hole) ||
                    (hole && item->closing && clock >= static_cast<CItemHole*>(item)->closeDeadline))
                    CGameLogic::Instance()->ReplaceGrassWithHole(cell, cells);
                else
                    item->Update(y, x, cells);
            }
            if (CItem* item = cell->GetItem(2); item && item->updatePending) item->Update(y, x, cells);
        }
    }

    if (!bonusFlowers.empty()) UpdateBonusFlowers();
    if (!grownTrees.empty()) UpdateGrownTrees(cells);

    pointerWorld = ScreenToWorld(pointerScreen);
    int32_t cx = int32_t(pointerWorld.x / 20.0f), cy = int32_t(pointerWorld.y / 20.0f);
    AnchorHeldCell(CHand::Get().footprint, !CHand::Get().IsEmpty(), &cx, &cy);
    const CHandItem hand = hud ? hud->GetHandItem() : CHandItem();

    if (hud && (dragMode || deleteMode) && hand.sprite && hand.feedback) {
        if (CheckPlacement(cx, cy)) {
            hand.sprite->SetColor(TVec4(1, 1, 1, 1));
            hand.feedback->SetAnimation("PositiveDrag");
        } else {
            hand.sprite->SetColor(TVec4(1, 0.6f, 0.6f, 1));
            hand.feedback->SetAnimation("NegativeDrag");
        }
        hud->SnapHeldItemToGrid(TVec2(float(int32_t(pointerScreen.x)), float(int32_t(pointerScreen.y))));
    }

    CLakeManager::Instance()->Update();

    if (CGardenerLink* link = CGardenerLink::Get(); link && gardener)
        if (CItem* carried = link->GetCarriedItem(gardener); carried && carried->updatePending)
            carried->Update(0, 0, nullptr);

    TrackPointerTarget(false);
    CGameLogic::Instance()->Update(cells);
}

void CGameWindow::TrackPointerTarget(bool withHover) {
    CGameLogic* logic = CGameLogic::Instance();
    logic->pointerOverTarget = logic->IsPointerOverTarget(pointerWorld, cells);
    if (!logic->pointerOverTarget) return;
    logic->SetPointerPos(pointerWorld);
    if (!withHover) return;
    if (CPointerLink* pointer = CPointerLink::Get()) pointer->UpdateHoverAt(cells, pointerWorld, gardener);
}

void CGameWindow::AnchorHeldCell(int32_t sizeValue, bool shift, int32_t* x, int32_t* y) {
    if (shift) {
        if (sizeValue == 80) {
            *x -= 1;
        } else if (sizeValue == 160) {
            *x -= 1;
            *y -= 1;
        } else if (sizeValue == 360) {
            *x -= 3;
            *y -= 3;
        }
    }
    int32_t maxX = -1, maxY = -1;
    switch (sizeValue) {
        case 40:
            maxX = maxY = 75;
            break;
        case 80:
            maxX = 73;
            maxY = 75;
            break;
        case 160:
            maxX = maxY = 73;
            break;
        case 360:
            maxX = maxY = 69;
            break;
        default:
            return;
    }
    *x = std::clamp(*x, 0, maxX);
    *y = std::clamp(*y, 0, maxY);
}

TVec2 CGameWindow::ScreenToWorld(const TVec2& screenPoint) const {
    return TVec2((camera->x + 400.0f) - (800.0f - screenPoint.x), (camera->y + 300.0f) - (600.0f - screenPoint.y));
}

void CGameWindow::ScrollCamera() {
    const float px = float(pointerEvent[0]), py = float(pointerEvent[1]);
    const float e = float(distLimitCam), s = float(acelerationCam);
    // A pointer resting on a HUD widget at an edge (the shop's tray along
    // the bottom, the money at the top) is working that widget, not asking
    // for another part of the garden.
    const bool overGarden = !IsHudWidgetAt(TPoint{pointerEvent[0], pointerEvent[1]});
    const bool right = overGarden && px >= 800.0f - e, left = overGarden && px <= e;
    const bool bottom = overGarden && py >= 600.0f - e, top = overGarden && py <= e;
    if (right || left || ((bottom || top) && (px >= 550.0f || px <= 250.0f))) {
        if (px > 400.0f) camera->x += s;
        if (px < 400.0f) camera->x -= s;
    }
    if (bottom || top || ((right || left) && (py >= 350.0f || py <= 250.0f))) {
        if (py > 300.0f) camera->y += s;
        if (py < 300.0f) camera->y -= s;
    }
    if (!mScrollStarted) {
        mScrollStarted = true;
        mScrollLast = *camera;
    }
    const float now[2] = {camera->x, camera->y};
    const float last[2] = {mScrollLast.x, mScrollLast.y};
    for (int32_t axis = 0; axis < 2; ++axis) {
        if (mScrollMoving[axis] && now[axis] == last[axis]) {
            mScrollMoving[axis] = false;
            cameraMoving = false;
        } else if (!mScrollMoving[axis] && now[axis] != last[axis]) {
            mScrollMoving[axis] = true;
            cameraMoving = true;
        }
    }
    camera->x = std::max(std::min(camera->x, kCameraMaxX), kCameraMinX);
    camera->y = std::max(std::min(camera->y, kCameraMaxY), kCameraMinY);
    mScrollLast = *camera;
}

void CGameWindow::UpdateMusic() {
    if (gMusicStart) {
        mSounds[kMusic] = TSound::Get(kTracks[gMusicTrack], true, 1001);
        float seconds = 0.0f;
        if (mSounds[kMusic]) {
            mSounds[kMusic]->Play(false);
            seconds = mSounds[kMusic]->GetLength();
        }
        const int32_t wait = musicTime + int32_t(seconds * 1000.0f);
        nextTrackTime = CGardenTime::After(gameClock, wait);
        gMusicDue = GetEngineTime() + uint32_t(std::max(wait, 0));
        gMusicStart = false;
    } else if (int32_t(GetEngineTime() - gMusicDue) >= 0) {
        gMusicTrack = (gMusicTrack + 1) % 3;
        gMusicStart = true;
    }
}

void CGameWindow::UpdateBird() {
    CAnimalLink* animals = CAnimalLink::Get();
    if (!animals || !bird) return;
    if (nextBirdTime <= gameClock && !birdFlying) {
        birdFlying = true;
        birdDirection = CGardenTime::Roll(1, 2);
        animals->SetVisible(bird, true);
        if (birdDirection == 1) {
            animals->PlayDirectionAnimation(bird, 2);
            animals->SetPosition(bird, TVec2(kBirdLeft, float(CGardenTime::Roll(kBirdTop, kBirdBottom))));
        } else {
            animals->PlayDirectionAnimation(bird, 3);
            animals->SetPosition(bird, TVec2(kBirdRight, float(CGardenTime::Roll(kBirdTop, kBirdBottom))));
        }
    }
    if (!birdFlying) return;
    TVec2 position = animals->GetPosition(bird);
    bool ended = false;
    if (birdDirection == 1) {
        position.x += float(birdSpeed);
        ended = position.x > kBirdRight;
    } else {
        position.x -= float(birdSpeed);
        ended = position.x < kBirdLeft;
    }
    animals->SetPosition(bird, position);
    if (ended) {
        birdFlying = false;
        nextBirdTime = CGardenTime::After(gameClock, CGardenTime::Roll(minBirdInterval, maxBirdInterval));
    }
}

void CGameWindow::UpdateBonusFlowers() {
    Shuffle(bonusFlowers);
    auto* flower = static_cast<CItemPlant*>(bonusFlowers.front());
    const CItemPlant::BonusState& bonus = CItemPlant::Bonus();
    // A flower whose draw failed stays a candidate: the next offer comes when
    // the failed draw's 40 s have passed.
    if (flower->stage == 5 && bonus.flowerBonusOpen && !flower->flowerBonus && gameClock >= bonus.nextBonusTime)
        flower->GrantBonus();
}

void CGameWindow::UpdateGrownTrees(CMapCell* grid) {
    const CItemPlant::BonusState& bonus = CItemPlant::Bonus();
    if (gameClock >= bonus.nextBonusTime) {
        Shuffle(grownTrees);
        auto* tree = static_cast<CItemPlant*>(grownTrees.front());
        if (bonus.treeBonusOpen && !tree->treeBonus) tree->GrantBonus();
    }
    if (gameClock >= bonus.nextExtraStageTime) {
        Shuffle(grownTrees);
        auto* tree = static_cast<CItemPlant*>(grownTrees.front());
        if (bonus.extraStageOpen && !tree->extraStage) tree->GrantExtraStage();
    }
    for (CItem* item : grownTrees) {
        auto* tree = static_cast<CItemPlant*>(item);
        if (!tree->treeBonus || !tree->sprite) continue;
        const TVec2 at = tree->sprite->GetPosition();
        tree->UpdateGuests(int32_t(at.x / 20.0f), int32_t(at.y / 20.0f), grid);
    }
}
