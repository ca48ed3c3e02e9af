/*
 * Keeps the stack of modal layers (the top at the front, the root at the back), the focus, the
 * hover windows, the queued messages and the windows waiting for deletion, and routes each
 * platform event. HandleEvent first deletes the windows that DestroyWindow queued and then
 * dispatches the event. Idle and paint events run tasks, deliver messages, draw and deliver again;
 * pointer events go to the hover windows and then to a hit test of the top layer; key events go to
 * the focus window or the top layer. PushModal links the new layer under the one below, pauses
 * that layer's clock and remembers its focus. PopModal unlinks the top layer, queues it for
 * deletion and restores the remembered focus. One instance is reachable through Get.
 */
#include "engine/ui/TWindowManager.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TDisplayHandler.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TDXContext.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "engine/script/TLuaBinding.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowScript.h"
#include "engine/ui/TWindowSpider.h"

namespace {

// Null for null and for non-modal windows, so callers can test the result directly.
TModalWindow* AsModal(TWindow* window) {
    return window != nullptr && window->IsKindOf(TModalWindow::ClassId()) ? static_cast<TModalWindow*>(window)
                                                                          : nullptr;
}

bool ScreenRectContains(const TWindow* window, int x, int y) {
    const TRect r = window->GetScreenRect();
    // Half-open: a window with left 0 and right 10 holds x from 0 to 9.
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// Whether a window lies in the subtree of `root` (root included).
bool IsInside(const TWindow* window, const TWindow* root) {
    // Walks parent links, so a window counts as inside itself.
    for (const TWindow* w = window; w != nullptr; w = w->GetParent())
        if (w == root) return true;
    return false;
}

// False while the previous frame is still being presented; a display that
// was never made presents nothing.
bool IsFlipDone() {
    TPlatformData* data = TPlatformData::Get();
    TDXContext* context = data ? data->GetContext() : nullptr;
    return context == nullptr || !data->GetState()->mCreated || context->IsFlipDone();
}

TWindowManager* gInstance = nullptr;

}  // namespace

TWindowManager::TWindowManager() { gInstance = this; }

// Each popped layer is only queued for deletion; DeleteDestroyedWindows then deletes them, and
// after that the messages still queued are freed.
TWindowManager::~TWindowManager() {
    mHoverList.clear();
    while (!mModalStack.empty()) PopModal();
    // Deleting the windows may queue their closing messages: those go too.
    DeleteDestroyedWindows();
    for (TMessage* message : mMessages) delete message;
    mMessages.clear();
    // Clears the global only while it still points here, so a newer manager's registration
    // survives.
    if (gInstance == this) gInstance = nullptr;
}

TWindowManager* TWindowManager::Get() { return gInstance; }

// ------------------------------------------------------------ script

void TWindowManager::SetScript(TWindowScript* script) {
    mScript = script;
    if (script == nullptr) return;
    // The current top layer becomes the script's creation window, so windows the script makes land
    // there.
    if (TWindow* top = GetTopModal()) script->PushCreationWindow(top);
    BindMember(script->GetState(), "SetTopModalOnly", this, &TWindowManager::SetTopModalOnly);
    if (TPlatform* platform = TPlatform::Get()) platform->AddTask(script);
}

bool TWindowManager::SetTranslateLabels(bool translate) {
    return mScript != nullptr && mScript->SetTranslateLabels(translate);
}

bool TWindowManager::GetTranslateLabels() const { return mScript != nullptr && mScript->GetTranslateLabels(); }

// The window is pushed as the creation window around the run, so windows made by the text are
// created in it.
void TWindowManager::DoLuaString(TWindow* window, TString text) {
    if (mScript == nullptr) {
        Log("ERROR: TWindowManager::DoLuaString: no window script to run the text");
        return;
    }
    mScript->PushCreationWindow(window);
    mScript->DoLuaString(text);
    mScript->PopWindow();
}

bool TWindowManager::AddWindowType(TString typeName, void* (*factory)()) {
    if (mScript == nullptr) {
        Log("ERROR: TWindowManager::AddWindowType: no window script to register \"%s\" with", typeName.CStr());
        return false;
    }
    return mScript->AddWindowType(typeName, factory);
}

// The message is handed to the script or deleted here, so the caller never keeps it.
void TWindowManager::DeliverToScript(TMessage* message, TLuaFunction* command) {
    if (mScript != nullptr)
        mScript->DeliverMessage(message, command);
    else
        delete message;
}

// ------------------------------------------------------------ root, focus, hover

void TWindowManager::SetRootWindow(TWindow* root) {
    mRootWindow = root;
    // The root is the first layer: there is no layer below it to link it under, so its size comes
    // from the viewport here.
    PushModal(root);
    const TRect viewport = TRenderer::Get()->GetViewport();
    root->SetSize(viewport.right - viewport.left, viewport.bottom - viewport.top);
    root->OnAttach();
}

// OnSetFocus receives the previous focus, which may be null; clearing the focus notifies nobody.
void TWindowManager::SetFocus(TWindow* window) {
    TWindow* previous = mFocus;
    mFocus = window;
    if (window != nullptr) window->OnSetFocus(previous);
}

void TWindowManager::AddHoverWindow(TWindow* window) {
    // A window is listed at most once.
    if (!IsHoverWindow(window)) mHoverList.push_back(window);
}

void TWindowManager::RemoveHoverWindow(TWindow* window) {
    auto it = std::find(mHoverList.begin(), mHoverList.end(), window);
    if (it == mHoverList.end()) return;
    mHoverList.erase(it);
    // Tells a WalkHoverList in progress that its saved position may no longer be valid.
    mHoverListChanged = true;
}

bool TWindowManager::IsHoverWindow(const TWindow* window) const {
    return std::find(mHoverList.begin(), mHoverList.end(), window) != mHoverList.end();
}

bool TWindowManager::IsHoverWindowAt(int x, int y, const TWindow* except) const {
    // A hidden hover window takes no pointer event (RoutePointer): it covers nothing.
    return std::any_of(mHoverList.begin(), mHoverList.end(), [&](const TWindow* w) {
        return w != except && w->IsEffectivelyShown() && ScreenRectContains(w, x, y);
    });
}

// ------------------------------------------------------------ messages

void TWindowManager::PostMessage(TMessage* message) {
    // Null posts are ignored; the queue owns what it takes.
    if (message != nullptr) mMessages.push_back(message);
}

void TWindowManager::DeliverMessages() {
    // Loops until the queue is empty, so messages posted while delivering are also delivered in
    // this call.
    while (!mMessages.empty()) {
        TMessage* message = mMessages.front();
        mMessages.pop_front();
        // kQuitNow reaches no window: it is freed and the platform is asked to quit.
        if (message->mType == kQuitNow) {
            delete message;
            if (TPlatform* platform = TPlatform::Get()) platform->PostQuitMessage(0);
            continue;
        }
        TWindow* target = message->mTarget;
        // Messages without a target, including those whose target DestroyWindow cleared, go to the
        // focus window, else to the top layer; with neither they are dropped.
        if (target == nullptr) target = mFocus != nullptr ? mFocus : GetTopModal();
        if (target == nullptr) {
            delete message;
            continue;
        }
        target->SendMessage(message);
    }
}

// ------------------------------------------------------------ modal stack

void TWindowManager::PushModal(TWindow* window) {
    std::list<TWindow*> leaving;
    // Swapping first lets OnMouseLeave handlers see an empty list; every old hover window is told
    // the pointer left, since the new layer covers it.
    leaving.swap(mHoverList);
    for (TWindow* w : leaving) w->OnMouseLeave();
    // Drops any window that a leave handler added back.
    mHoverList.clear();

    TWindow* below = GetTopModal();
    // The focus is remembered only when it lies inside the layer below and is not that layer
    // itself, keyed by the new layer so PopModal can restore it.
    if (below != nullptr && mFocus != nullptr && mFocus != below && IsInside(mFocus, below))
        mFocusBelow.emplace_back(window, mFocus);
    mModalStack.push_front(window);
    if (below != nullptr) {
        below->AddChild(window, false);
        // The covered layer's clock stops, so its timers wait; DoPopModal starts the top layer's
        // clock again.
        if (TModalWindow* modal = AsModal(below)) modal->GetClock()->Pause();
    }
    SetFocus(window);
    if (mScript != nullptr) mScript->ResetCreationStack(window);
    window->OnAttach();
    // A layer with no width is sized to its parent, which is the layer below.
    if (window->GetWidth() == 0 && window->GetParent() != nullptr)
        window->SetSize(window->GetParent()->GetWidth(), window->GetParent()->GetHeight());
    Invalidate();
}

void TWindowManager::PopModal() {
    if (mModalStack.empty()) return;
    TWindow* top = mModalStack.front();
    // The popped layer is unlinked and queued, not deleted, so the pointer stays usable for
    // DeleteTasks, the focus lookup and the spider below.
    if (TWindow* parent = top->GetParent()) parent->RemoveChild(top);
    DestroyWindow(top);
    mModalStack.pop_front();
    if (TModalWindow* modal = AsModal(top)) modal->DeleteTasks();

    TWindow* focusBelow = nullptr;
    // Removes every entry keyed to the popped layer; when there are several, the last one found
    // wins.
    for (auto it = mFocusBelow.begin(); it != mFocusBelow.end();) {
        if (it->first == top) {
            focusBelow = it->second;
            it = mFocusBelow.erase(it);
        } else {
            ++it;
        }
    }
    if (TWindow* now = GetTopModal()) {
        if (mScript != nullptr) mScript->ResetCreationStack(now);
        // The remembered focus comes back only when it still lies inside the new top layer;
        // otherwise that layer itself takes the focus.
        SetFocus(focusBelow != nullptr && IsInside(focusBelow, now) ? focusBelow : now);
    } else if (mScript != nullptr) {
        mScript->ResetCreationStack(nullptr);
    }
    TModalPoppedSpider spider;
    top->VisitChildren(&spider);
    Invalidate();
    // Stops DrawModalStack when the pop happens during drawing, because its list of layers may
    // still hold the popped layer.
    mDrawAborted = true;
}

void TWindowManager::DoPopModal(TString key) {
    bool found = false;
    // Walks up from the top layer through its parents. Nothing is popped when no window on that
    // path matches the key.
    for (TWindow* w = GetTopModal(); w != nullptr && !found; w = w->GetParent()) found = w->MatchesKey(key);
    if (found) {
        // Pops from the top down to and including the matching layer: with layers C, B, A (C on
        // top) and key B, C and B go and A stays.
        while (!mModalStack.empty()) {
            const bool last = mModalStack.front()->MatchesKey(key);
            PopModal();
            if (last) break;
        }
    }
    // The top layer's clock is started even when nothing was popped.
    if (TModalWindow* modal = AsModal(GetTopModal())) modal->GetClock()->Start();
}

// ------------------------------------------------------------ deletion

void TWindowManager::DestroyWindow(TWindow* window) {
    if (window == nullptr) return;
    // Queuing a window twice is ignored.
    if (std::find(mDestroyedWindows.begin(), mDestroyedWindows.end(), window) == mDestroyedWindows.end())
        mDestroyedWindows.push_back(window);
    // Messages aimed at the window or anything inside it lose their target, so DeliverMessages
    // sends them to the focus window or the top layer instead of a deleted window.
    for (TMessage* message : mMessages)
        if (message->mTarget != nullptr && IsInside(message->mTarget, window)) message->mTarget = nullptr;
    // Through RemoveHoverWindow, so that a hover walk in progress notices.
    while (IsHoverWindow(window)) RemoveHoverWindow(window);
}

void TWindowManager::ForgetWindow(TWindow* window) {
    if (mFocus == window) mFocus = nullptr;
    mFocusBelow.remove_if([window](const std::pair<TWindow*, TWindow*>& entry) {
        return entry.first == window || entry.second == window;
    });
    RemoveHoverWindow(window);
    // Clears a stale focus window in each modal window from the top layer upwards, stopping at the
    // first ancestor that is not modal.
    for (TWindow* w = GetTopModal(); w != nullptr; w = w->GetParent()) {
        TModalWindow* modal = AsModal(w);
        if (modal == nullptr) break;
        if (modal->GetFocusWindow() == window) modal->SetFocusWindow(nullptr);
    }
}

void TWindowManager::DeleteDestroyedWindows() {
    if (mDestroyedWindows.empty()) return;
    // A destructor may queue more windows: keep going until none is left.
    while (!mDestroyedWindows.empty()) {
        TWindow* window = mDestroyedWindows.front();
        mDestroyedWindows.pop_front();
        // The root pointer is cleared before the delete, so later draws never compare against a
        // freed root.
        if (window == mRootWindow) mRootWindow = nullptr;
        delete window;
    }
    Invalidate();
}

// ------------------------------------------------------------ events

void TWindowManager::HandleEvent(const TEvent* event) {
    if (event->type == kEventNone) return;
    // A close event first resumes a yielded script with 0.
    if (event->type == kEventClose && mScript != nullptr && mScript->IsYielded()) mScript->Resume(0);
    // Windows queued since the last event are deleted here, before any handler of this event runs.
    DeleteDestroyedWindows();
    // Without a layer every event is dropped.
    if (mModalStack.empty()) return;

    switch (event->type) {
        case kEventIdle:
            if (TModalWindow* modal = AsModal(GetTopModal())) modal->RunTasks(0);
            // Delivering before drawing handles the messages posted by the tasks, and delivering
            // after drawing handles those posted during the draw.
            DeliverMessages();
            Draw();
            DeliverMessages();
            break;
        case kEventPaint:
            Invalidate();
            DeliverMessages();
            Draw();
            DeliverMessages();
            break;
        case kEventMouseDown:
        case kEventMouseButton:
        case kEventMouseUp:
        case kEventMouseMove:
        case kEventMouseHover:
            RoutePointer(event);
            DeliverMessages();
            break;
        case kEventMouseLeave:
            LeaveHoverWindows();
            DeliverMessages();
            break;
        case kEventKeyDown:
        case kEventKeyUp:
        case kEventChar:
        case kEventText: {
            TWindow* layer = GetTopModal();
            TWindow* target = mFocus != nullptr ? mFocus : layer;
            target->HandleEvent(event, false);
            DeliverMessages();
            // A key-down that ended its layer (a "press any key" screen, a command) was spent
            // there: its character, which comes next, is not for the layer now on top (the
            // Return that ends a splash screen would press the next dialog's OK). A layer that
            // went is only deleted at the next event, so the pointers compare safely.
            if (event->type == kEventKeyDown && GetTopModal() != layer) TWindow::sSwallowNextChar = true;
            break;
        }
        case kEventActivate:
            break;
        default:
            DeliverMessages();
            // Other event types go to the top layer once the queued messages are delivered.
            if (TWindow* top = GetTopModal()) top->HandleEvent(event, false);
            break;
    }
}

void TWindowManager::RoutePointer(const TEvent* event) {
    const int x = event->x;
    const int y = event->y;
    // Hover windows take pointer events ahead of the hit test.
    if (!mHoverList.empty()) {
        bool delivered = false;
        WalkHoverList([&](TWindow* w) {
            // Hidden since it joined the list (it, or a window it lies in):
            // it can no longer be under the pointer, so it leaves the list
            // without the event, which goes where a hit test sends it now.
            if (!w->IsEffectivelyShown()) {
                w->OnMouseLeave();
                RemoveHoverWindow(w);
                return;
            }
            if (!ScreenRectContains(w, x, y)) {
                w->OnMouseLeave();
                // A window that left the list in OnMouseLeave gets no event; one that stayed gets
                // the event in its own coordinates even though the pointer is outside it.
                if (!IsHoverWindow(w)) return;
            }
            TEvent copy = *event;
            const TPoint local = w->ScreenToWindow(TPoint{x, y});
            copy.x = local.x;
            copy.y = local.y;
            delivered = true;
            w->HandleEvent(&copy, false);
        });
        // Every hover window was left before it took the event: the event
        // goes on to the window under the pointer, so a pointer that jumps
        // from one button onto another (or presses there at once) reaches
        // the second without a further move.
        if (delivered || !mHoverList.empty()) return;
    }

    TWindow* top = GetTopModal();
    // A depth of -1 searches the whole subtree, so the result is null only when depth runs out.
    TWindow* hit = top->HitTest(top->ScreenToWindow(TPoint{x, y}), -1);
    if (hit == nullptr) return;
    TEvent copy = *event;
    const TPoint local = hit->ScreenToWindow(TPoint{x, y});
    copy.x = local.x;
    copy.y = local.y;
    // With the setting "overlaymouse" on, an unhandled mouse-up posts a message with no target,
    // which DeliverMessages sends to the focus window or the top layer.
    if (!hit->HandleEvent(&copy, false) && event->type == kEventMouseUp && IsEnabled(Setting("overlaymouse")))
        PostMessage(new TMessage(kPressAnyKey, "mouse:up", nullptr));
}

void TWindowManager::LeaveHoverWindows() {
    WalkHoverList([](TWindow* w) { w->OnMouseLeave(); });
}

void TWindowManager::WalkHoverList(const std::function<void(TWindow*)>& handle) {
    // The next window is saved before each call because the handler may remove the current one
    // from the list.
    mHoverListChanged = false;
    auto it = mHoverList.begin();
    while (it != mHoverList.end()) {
        TWindow* w = *it;
        auto next = std::next(it);
        TWindow* nextWindow = next != mHoverList.end() ? *next : nullptr;
        TWindow* top = GetTopModal();
        handle(w);
        // A push or pop replaced the hover list during the handler, so the walk stops.
        if (GetTopModal() != top) return;
        // The list changed under the walk: go on from the saved next window
        // when it is still there.
        if (mHoverListChanged) {
            mHoverListChanged = false;
            // When the saved next window was removed, find returns the end and the walk stops.
            if (nextWindow == nullptr) return;
            next = std::find(mHoverList.begin(), mHoverList.end(), nextWindow);
        }
        it = next;
    }
}

// ------------------------------------------------------------ drawing

bool TWindowManager::IsDisplayReady() const {
    TPlatform* platform = TPlatform::Get();
    TDisplayHandler* display = TDisplayHandler::Get();
    return platform != nullptr && display != nullptr && display->IsDeviceReady();
}

uint32_t TWindowManager::DrawInterval() {
    TPlatform* platform = TPlatform::Get();
    // The longer background interval applies only when the application is in the background, not
    // hosted and without the pq option.
    if (platform != nullptr && !platform->IsForeground() && !platform->IsHosted() && !HasPqOption())
        return kBackgroundDrawInterval;
    return kDrawInterval;
}

// Returns how long idle work can wait, at most limit: with an interval of 20 and 15 elapsed since
// the last draw, it returns at most 5.
uint32_t TWindowManager::TimeUntilIdleWork(uint32_t limit) const {
    // A movie is fed from the idle pass: no sleeping past it.
    if (mMoviePlaying) return 0;
    if (const TModalWindow* modal = AsModal(GetTopModal()); modal != nullptr && modal->GetTaskList() != nullptr)
        limit = modal->GetTaskList()->TimeUntilDue(limit);
    if (mRedrawNeeded && !mModalStack.empty()) {
        const uint32_t elapsed = GetEngineTime() - mLastDrawTime;
        const uint32_t interval = DrawInterval();
        limit = std::min(limit, elapsed >= interval ? 0 : interval - elapsed);
    }
    return limit;
}

void TWindowManager::Draw() {
    // Cleared on every call, so an abort affects only the pass it happened in.
    mDrawAborted = false;
    if (mMoviePlaying || !mRedrawNeeded) return;
    if (!IsFlipDone()) return;

    TPlatform* platform = TPlatform::Get();
    const uint32_t interval = DrawInterval();
    // Elapsed time, so that the throttle survives the wrap of the 32-bit clock.
    const uint32_t now = GetEngineTime();
    // With mLastDrawTime at 4294967290 and now at 10, the unsigned difference is 16, so the
    // throttle holds across the wrap.
    if (now - mLastDrawTime < interval) return;
    mLastDrawTime = now;

    if (!mModalStack.empty()) {
        TWindowClearFlags refresh(~kWindowFrameBit, true);
        // Starts from the bottom layer, whose subtree holds every window.
        refresh.Visit(mModalStack.back());
    }
    TWindow* top = GetTopModal();
    if (top == nullptr) return;

    // The tasks run before rendering begins, so their changes appear in this frame.
    if (platform != nullptr) platform->GetTaskList()->Run(1);
    if (TModalWindow* modal = AsModal(GetTopModal())) modal->RunTasks(1);

    TRenderer* renderer = TRenderer::Get();
    // When BeginDraw fails, mRedrawNeeded stays set and the next idle pass tries again.
    if (!renderer->BeginDraw(false)) return;
    mRedrawNeeded = false;
    mInDrawPass = true;
    DrawModalStack();
    mInDrawPass = false;
    renderer->EndDraw(true);
}

void TWindowManager::DrawModalStack() {
    if (mDrawAborted || mModalStack.empty() || !IsDisplayReady()) return;
    // Set through the script's "SetTopModalOnly": only the top layer is drawn.
    if (mTopModalOnly) {
        GetTopModal()->DrawTree();
        return;
    }
    // The layers from the topmost one that covers the screen, bottom first.
    std::vector<TWindow*> layers;
    // Collects layers from the top down and stops at the first full-size layer as large as the
    // root, which hides everything below it. With layers D, C, B and the root (D on top) and C
    // covering the screen, C is drawn first, then D.
    for (TWindow* layer : mModalStack) {
        layers.push_back(layer);
        if (mRootWindow != nullptr && layer->HasFlag(kWindowFullSize) && layer->GetWidth() == mRootWindow->GetWidth() &&
            layer->GetHeight() == mRootWindow->GetHeight())
            break;
    }
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        // The display can stop being ready between layers, so it is checked before each one.
        if (!IsDisplayReady()) return;
        (*it)->DrawTree();
        if (mDrawAborted) return;
    }
}
