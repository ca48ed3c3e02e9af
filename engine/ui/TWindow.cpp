/*
 * Implements the base window of the UI tree: each window holds a rect relative to its parent, a
 * set of flags, and a list of children whose front is the newest child, which is hit first and
 * drawn last. Input reaches a window through HandleEvent, which calls the matching virtual handler
 * via Dispatch. When that handler declines, the event goes to an older sibling under the point or
 * else to the parent, with pointer coordinates translated on the way, until a modal window ends
 * the chain. Messages climb the parent chain the same way to the nearest modal window, then go to
 * its focus window and finally to the window manager's script delivery. Timers run as TWindowAnim
 * tasks on a modal window's clock, and the link between window and task is cleared from either
 * side before that side goes away.
 */
#include "engine/ui/TWindow.h"

#include <algorithm>
#include <utility>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TRenderer.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowSpider.h"
#include "engine/ui/TWindowStyle.h"

namespace {

// Every constructed window takes the next number.
uint32_t gNextWindowId = 0;

// These are the events whose x and y are coordinates; PassOn translates only these between
// coordinate spaces.
bool IsPointerEvent(int type) {
    return type == kEventMouseDown || type == kEventMouseButton || type == kEventMouseUp || type == kEventMouseMove ||
           type == kEventMouseHover;
}

// Half-open test: the right and bottom edges are outside, so for a rect spanning 0 to 10 the point
// x = 10 misses.
bool Contains(const TRect& r, TPoint p) { return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom; }

}  // namespace

// While set, the next char or text event is eaten and reported as handled, and the flag is
// cleared; every key-down clears it too.
bool TWindow::sSwallowNextChar = false;

namespace {
// The age of the event being dispatched (0 outside a dispatch).
uint32_t gInputAge = 0;
}  // namespace

// During a dispatch this gives the time the event happened (engine time minus its age); outside
// one the age is 0, so it is the current time.
uint32_t TWindow::GetInputTime() { return GetEngineTime() - gInputAge; }

// ------------------------------------------------------------ TWindowAnim

TWindowAnim::TWindowAnim(TWindow* window, std::shared_ptr<TClock> clock)
    : TAnimTask(std::move(clock)), mWindow(window) {}

// Clears the window's back-pointer so that a later StartTimer makes a new task instead of using
// this destroyed one.
TWindowAnim::~TWindowAnim() {
    if (mWindow != nullptr) mWindow->mTimer = nullptr;
}

// A detached task reports false without touching the window; otherwise the window's Update
// decides.
bool TWindowAnim::Step() { return mWindow != nullptr && mWindow->Update(); }

// ------------------------------------------------------------ identity

void* TWindow::Create() { return static_cast<void*>(new TWindow); }

// The address of each class's Create function serves as a distinct class id; IsKindOf below
// matches only this exact id.
TClassId TWindow::ClassId() { return reinterpret_cast<TClassId>(&TWindow::Create); }

TWindow::TWindow() : mId(gNextWindowId++) {}

const char* TWindow::GetClassName() const { return "TWindow"; }

bool TWindow::IsKindOf(TClassId id) const { return id == ClassId(); }

// The timer is detached first so that the task never calls Update on a window being destroyed.
TWindow::~TWindow() {
    StopTimer();
    TWindowManager::InvalidateCurrent();
    if (TModalWindow* modal = GetModalParent()) modal->SetFullSizeChild(this, false);
    // The children go with the window; their parent link is cleared first so
    // that none of them looks up through a window that is half destroyed.
    std::list<TWindow*> children;
    children.swap(mChildren);
    for (TWindow* child : children) {
        child->mParent = nullptr;
        delete child;
    }
    // The manager is told last, after the children are gone.
    if (TWindowManager* manager = TWindowManager::Get()) manager->ForgetWindow(this);
}

// "%8x" pads with spaces, so id 255 gives "      ff", and MatchesKey only matches a key with those
// spaces.
TString TWindow::GetIdString() const { return TString::Format("%8x", mId); }

bool TWindow::MatchesKey(const TString& key) const { return mName == key || GetIdString() == key; }

// ------------------------------------------------------------ virtual defaults

bool TWindow::OnAttach() { return true; }

void TWindow::Init(TWindowStyle* style) {
    mName = style->GetString("name", TString());
    Place(style);
}

// The fit runs before Place, and Place keeps a nonzero current size, so a fitted size overrides
// the style's w and h.
void TWindow::PostCreate(TWindowStyle* style) {
    if (style->GetBool("fit", false)) FitToChildren();
    Place(style);
}

void TWindow::Draw() {}
void TWindow::PostDraw() {}
void TWindow::OnModalPopped() {}
void TWindow::SetScroll(float, int32_t) {}
bool TWindow::OnMessage(TMessage*) { return false; }
bool TWindow::Update() { return false; }
bool TWindow::OnMouseDown(TPoint) { return false; }
bool TWindow::OnMouseButton(TPoint, int) { return false; }
bool TWindow::OnMouseUp(TPoint) { return false; }
bool TWindow::OnMouseMove(TPoint) { return false; }
bool TWindow::OnMouseLeave() { return false; }
bool TWindow::OnChar(uint8_t) { return false; }
bool TWindow::OnRepeatedChar(uint8_t character) { return OnChar(character); }
bool TWindow::OnText(TString) { return false; }
bool TWindow::OnKeyDown(uint8_t, uint32_t) { return false; }
bool TWindow::OnKeyUp(uint8_t) { return false; }
bool TWindow::OnMouseHover(TPoint) { return false; }
void TWindow::OnSetFocus(TWindow*) {}

// ------------------------------------------------------------ tree

bool TWindow::AddChild(TWindow* child, bool initialise) {
    // A window that is already a child is neither added twice nor moved to the front; a new one
    // goes to the front and becomes the topmost.
    if (std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end()) {
        mChildren.push_front(child);
        child->mParent = this;
    }
    // A failed attach unlinks the child even if it was a child before this call.
    if (initialise && !child->OnAttach()) {
        mChildren.remove(child);
        child->mParent = nullptr;
        child->SetSize(child->GetWidth(), child->GetHeight());
        return false;
    }
    return true;
}

// The parent link is cleared even when the child was not in this list, and the previous parent
// (possibly another window or null) is returned.
TWindow* TWindow::RemoveChild(TWindow* child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) {
        mChildren.erase(it);
        TWindowManager::InvalidateCurrent();
    }
    // The modal window forgets the child and every window inside it: they
    // can no longer cover it, and they may be deleted while unlinked.
    if (TModalWindow* modal = child->GetModalParent()) modal->ForgetFullSizeIn(child);
    TWindow* previous = child->mParent;
    child->mParent = nullptr;
    return previous;
}

void TWindow::VisitChildren(TWindowSpider* spider, bool oldestFirst) {
    if (oldestFirst) {
        // Oldest first means walking from the back of the list; a visit returning false stops the
        // walk.
        for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it)
            if (!spider->Visit(*it)) return;
        return;
    }
    for (auto it = mChildren.begin(); it != mChildren.end();) {
        // The iterator moves past the child before the visit, so the visitor may unlink or delete
        // that child without breaking the loop.
        TWindow* child = *it++;
        if (!spider->Visit(child)) return;
    }
}

// Depth-first and newest child first. A depth of 0 checks only this window and 1 adds its
// children; a negative depth never reaches 0 and so searches the whole subtree.
TWindow* TWindow::FindChild(TString name, int depth) {
    if (mName == name) return this;
    if (depth == 0) return nullptr;
    for (TWindow* child : mChildren)
        if (TWindow* found = child->FindChild(name, depth - 1)) return found;
    return nullptr;
}

void TWindow::DeleteChildren() {
    ChildrenDelete spider(this, TWindowManager::Get());
    VisitChildren(&spider);
}

void TWindow::FitToChildren() {
    GetLargest spider(GetWidth(), GetHeight());
    VisitChildren(&spider);
    SetSize(spider.mRight, spider.mBottom);
}

// Only the nearest modal ancestor counts: if it is not a TModalWindow, the result is null, and no
// search goes further up.
TModalWindow* TWindow::GetModalParent() const {
    for (TWindow* w = mParent; w != nullptr; w = w->mParent) {
        if (w->HasFlag(kWindowModal))
            return w->IsKindOf(TModalWindow::ClassId()) ? static_cast<TModalWindow*>(w) : nullptr;
    }
    return nullptr;
}

// A modal window answers with its own shown flag. Any other window needs every window up to a
// modal ancestor to be shown; reaching the root without one gives false.
bool TWindow::TestInheritedFlag() const {
    if (HasFlag(kWindowModal)) return HasFlag(kWindowShown);
    for (const TWindow* w = this; w != nullptr; w = w->mParent) {
        if (!w->HasFlag(kWindowShown)) return false;
        if (w != this && w->HasFlag(kWindowModal)) return true;
    }
    return false;
}

// Unlike TestInheritedFlag, a chain that ends at the root without a modal ancestor counts as
// shown, and hidden windows above a modal layer do not hide it.
bool TWindow::IsEffectivelyShown() const {
    for (const TWindow* w = this; w != nullptr; w = w->mParent) {
        if (!w->HasFlag(kWindowShown)) return false;
        if (w != this && w->HasFlag(kWindowModal)) return true;
    }
    return true;
}

// ------------------------------------------------------------ geometry

TRect TWindow::GetScreenRect() const {
    // Rects are relative to the parent, so each ancestor's top-left is added: a rect at (5, 5) in
    // a parent at (10, 20) that is itself at the root ends at (15, 25).
    TRect r = mRect;
    for (const TWindow* w = mParent; w != nullptr; w = w->mParent) {
        r.left += w->mRect.left;
        r.right += w->mRect.left;
        r.top += w->mRect.top;
        r.bottom += w->mRect.top;
    }
    return r;
}

TPoint TWindow::WindowToScreen(TPoint p) const {
    TRect r = GetScreenRect();
    return TPoint{p.x + r.left, p.y + r.top};
}

TPoint TWindow::ScreenToWindow(TPoint p) const {
    TRect r = GetScreenRect();
    return TPoint{p.x - r.left, p.y - r.top};
}

void TWindow::MoveTo(int32_t x, int32_t y) {
    // The size is kept; only the origin moves.
    if (x == mRect.left && y == mRect.top) return;
    mRect = TRect(x, y, x + GetWidth(), y + GetHeight());
    TWindowManager::InvalidateCurrent();
}

void TWindow::ReportFullSize(const TWindow* reference) {
    TModalWindow* modal = GetModalParent();
    if (modal == nullptr) return;
    // The window counts as full size only with the full-size flag set and exactly the reference's
    // width and height. SetSize compares with the root window, SetFlags with the modal parent.
    bool full = HasFlag(kWindowFullSize) && reference != nullptr && GetWidth() == reference->GetWidth() &&
                GetHeight() == reference->GetHeight();
    modal->SetFullSizeChild(this, full);
}

void TWindow::SetSize(int32_t width, int32_t height) {
    // The full-size report below runs even when the size did not change.
    if (width != GetWidth() || height != GetHeight()) {
        mRect.right = mRect.left + width;
        mRect.bottom = mRect.top + height;
        TWindowManager::InvalidateCurrent();
    }
    TWindowManager* manager = TWindowManager::Get();
    ReportFullSize(manager ? manager->GetRootWindow() : nullptr);
}

void TWindow::SetFlags(uint32_t flags) {
    uint32_t old = mFlags;
    // Only bits in 0xFF00 are taken from the argument; the low byte keeps its old value.
    mFlags = (flags & 0xFF00u) | (old & 0xFFu);
    if ((old ^ mFlags) & kWindowShown) TWindowManager::InvalidateCurrent();
    ReportFullSize(GetModalParent());
}

void SetWindowShown(TWindow* window, bool shown) {
    if (window == nullptr) return;
    window->SetFlags(shown ? (window->GetFlags() | kWindowShown) : (window->GetFlags() & ~kWindowShown));
}

// The point is in this window's coordinates, the same space as the children's rects. The newest
// child is tested first, so the topmost shown child wins; this window is returned when none
// contains the point.
TWindow* TWindow::FindChildAt(TPoint point) {
    for (TWindow* child : mChildren)
        if (child->IsEffectivelyShown() && Contains(child->mRect, point)) return child;
    return this;
}

// Returns the deepest window under the point. The depth counts levels (-1 is unlimited), and null
// means the depth ran out while a child still contained the point: with depth 1 that happens
// whenever any child is hit.
TWindow* TWindow::HitTest(TPoint point, int depth) {
    if (depth == 0) return nullptr;
    TWindow* c = FindChildAt(point);
    if (c == this) return this;
    return c->HitTest(c->ParentToWindow(point), depth - 1);
}

// ------------------------------------------------------------ placement

bool TWindow::ResolveAxis(int32_t* position, int32_t* size, int32_t extent, bool hasParent, bool centreBit, bool farBit,
                          bool hasAlign) {
    int32_t p = *position;
    int32_t s = *size;
    // Positions in (40000, 106666] are centring codes, above that they are offsets from the far
    // edge (kMax), and below 0 they count back from the far edge when no align is given.
    const bool centreCode = p > 40000 && p <= 106666;
    if (!centreCode && (centreBit || farBit)) {
        // Aligning needs a size: with size 0 the axis stays unresolved. Otherwise the far bit
        // moves p = 100, s = 30 to 70 and the centre bit moves it to 85.
        if (s == 0) return false;
        p -= centreBit ? s / 2 : s;
    }
    if (hasParent) {
        if (p < 0) {
            if (!hasAlign) p += extent;
        } else if (centreCode) {
            // For example kCenter + 10 with extent 200 and size 50 gives 100 - 25 + 10 = 85.
            p = extent / 2 - s / 2 + (p - kCenter);
        } else if (p > 106666) {
            p = extent + (p - kMax);
        }
    }
    if (s > 80000) {
        // A size above 80000 stretches to the far edge minus (kMax - s). A size in [-80000, 0)
        // extends backwards: p = 50, s = -20 becomes p = 30, s = 20.
        s = extent - p + (s - kMax);
    } else if (s < 0 && s >= -80000) {
        s = -s;
        p -= s;
    }
    *position = p;
    *size = s;
    return true;
}

void TWindow::Place(TWindowStyle* style) {
    int32_t x = style->GetInt("x", 0);
    int32_t y = style->GetInt("y", 0);
    int32_t w = style->GetInt("w", GetWidth());
    int32_t h = style->GetInt("h", GetHeight());
    // -1 marks a missing align, which also lets negative positions count from the far edge.
    int32_t align = style->GetInt("align", -1);
    const bool hasAlign = align != -1;
    if (!hasAlign) align = 0;

    const int32_t parentWidth = mParent ? mParent->GetWidth() : 0;
    const int32_t parentHeight = mParent ? mParent->GetHeight() : 0;
    if (mParent != nullptr) {
        // Values relative to the parent need a parent extent that is not zero, and aligned or far
        // values need a size that is not zero; otherwise Place leaves the window untouched.
        if ((w < 0 || w > 80000 || x < 0 || x > 40000) && parentWidth == 0) return;
        if ((h < 0 || h > 80000 || y < 0 || y > 40000) && parentHeight == 0) return;
    }
    if ((x > 40000 || x < 0) && w == 0) return;
    if ((y > 40000 || y < 0) && h == 0) return;

    // An axis that stays unresolved keeps the window's current values.
    if (!ResolveAxis(&x, &w, parentWidth, mParent != nullptr, align & kHAlignCenter, align & kHAlignRight, hasAlign)) {
        x = mRect.left;
        w = GetWidth();
    }
    if (!ResolveAxis(&y, &h, parentHeight, mParent != nullptr, align & kVAlignCenter, align & kVAlignBottom,
                     hasAlign)) {
        y = mRect.top;
        h = GetHeight();
    }
    // A current position or size that is not zero wins over the style, so Place only fills values
    // that are still 0, and a position of exactly 0 counts as unset.
    MoveTo(mRect.left != 0 ? mRect.left : x, mRect.top != 0 ? mRect.top : y);
    SetSize(GetWidth() != 0 ? GetWidth() : w, GetHeight() != 0 ? GetHeight() : h);
}

// ------------------------------------------------------------ timers

bool TWindow::StartTimer(uint32_t delay, bool repeat, bool fromNow, bool catchUp) {
    if (mTimer == nullptr) {
        // A modal window uses its own clock; any other window uses its nearest modal parent's.
        TModalWindow* modal = IsKindOf(TModalWindow::ClassId()) ? static_cast<TModalWindow*>(this) : GetModalParent();
        if (modal == nullptr) {
            Log("ERROR: TWindow::StartTimer: window '%s' (%s) has no modal window, so no clock to run a timer on",
                mName.CStr(), GetIdString().CStr());
            return false;
        }
        // The task is made once and owned by the modal window's task list; later calls only
        // reschedule it.
        mTimer = new TWindowAnim(this, modal->ShareClock());
        modal->AddTask(mTimer);
    }
    mTimer->Schedule(delay, repeat, fromNow, catchUp);
    return true;
}

void TWindow::StopTimer() {
    if (mTimer == nullptr) return;
    // The task is not deleted here: it stays with the modal window and from then on reports false
    // from Step.
    mTimer->mWindow = nullptr;
    mTimer = nullptr;
}

// ------------------------------------------------------------ input

bool TWindow::Dispatch(const TEvent* event) {
    struct InputAge {
        // The previous age is restored on exit, so nested dispatches leave the outer event's age
        // in place.
        explicit InputAge(uint32_t age) : previous(gInputAge) { gInputAge = age; }
        ~InputAge() { gInputAge = previous; }
        uint32_t previous;
    } inputAge(event->age);
    const TPoint point{event->x, event->y};
    // Keys and characters are passed on as the low byte of the code.
    const uint8_t low = static_cast<uint8_t>(event->code & 0xFF);
    switch (event->type) {
        case kEventMouseDown:
            return OnMouseDown(point);
        case kEventMouseButton:
            return OnMouseButton(point, event->code);
        case kEventMouseUp:
            return OnMouseUp(point);
        case kEventMouseMove:
            return OnMouseMove(point);
        case kEventMouseHover:
            return OnMouseHover(point);
        case kEventKeyDown:
            // A key's character comes right after its key-down. A hot key that brought none (a
            // function key, a control combination) must not swallow the next key's character.
            sSwallowNextChar = false;
            return OnKeyDown(low, event->modifiers);
        case kEventKeyUp:
            return OnKeyUp(low);
        case kEventChar:
        case kEventText:
            if (sSwallowNextChar) {
                sSwallowNextChar = false;
                return true;
            }
            if (event->type == kEventText) {
                TString text = TString::FromCodePoint(static_cast<uint32_t>(event->code));
                if (OnText(text)) return true;
                // Text that OnText declines reaches OnChar only when its length is 1, and then as
                // the low byte of the code point.
                if (text.Length() != 1) return false;
            }
            return (event->modifiers & kModRepeat) ? OnRepeatedChar(low) : OnChar(low);
        default:
            return false;
    }
}

bool TWindow::HandleEvent(const TEvent* event, bool focusTaken) {
    // Focus moves even when the event was handled.
    bool handled = Dispatch(event);

    // On a mouse-down, the nearest window from here upwards that takes focus gets it. focusTaken
    // is then passed along so later windows in the chain do not move focus again.
    if (event->type == kEventMouseDown && !focusTaken) {
        for (TWindow* w = this; w != nullptr; w = w->mParent) {
            if (w->HasFlag(kWindowTakesFocus)) {
                if (TWindowManager* manager = TWindowManager::Get()) manager->SetFocus(w);
                break;
            }
        }
        focusTaken = true;
    }
    if (handled) return true;

    // A modal window ends the chain. Unless the "overlaymouse" setting is on, a mouse-up or a
    // first key-down is posted as a press-any-key message named "mouse:up" or "raw:" plus the key
    // byte.
    if (HasFlag(kWindowModal)) {
        if (!IsEnabled(Setting("overlaymouse"))) {
            TString name;
            if (event->type == kEventMouseUp) {
                name = "mouse:up";
            } else if (event->type == kEventKeyDown && !(event->modifiers & kModRepeat)) {
                // A held key is one press: its repeats end no further "press any key" wait.
                name = TString("raw:") + static_cast<char>(event->code & 0xFF);
            }
            TWindowManager* manager = TWindowManager::Get();
            if (name.Length() > 0 && manager != nullptr)
                manager->PostMessage(new TMessage(kPressAnyKey, name, nullptr));
        }
        return false;
    }
    return PassOn(event, focusTaken);
}

bool TWindow::PassOn(const TEvent* event, bool focusTaken) {
    TEvent copy = *event;
    const bool pointer = IsPointerEvent(event->type);
    if (pointer) {
        // The point is turned from this window's coordinates into the parent's by adding this
        // window's top-left.
        copy.x += mRect.left;
        copy.y += mRect.top;
    }
    if (mParent == nullptr) return false;

    const TPoint at{copy.x, copy.y};
    auto& siblings = mParent->mChildren;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) {
        // Siblings after this one in the list are older and drawn beneath it; the first shown one
        // containing the point gets a full hit test (depth -1).
        for (++it; it != siblings.end(); ++it) {
            TWindow* sibling = *it;
            if (!sibling->IsEffectivelyShown() || !Contains(sibling->mRect, at)) continue;
            TWindow* h = sibling->HitTest(sibling->ParentToWindow(at), -1);
            if (h == nullptr) return false;
            if (pointer) {
                // The point goes through screen space from the parent's coordinates into the hit
                // window's coordinates.
                const TPoint local = h->ScreenToWindow(mParent->WindowToScreen(at));
                copy.x = local.x;
                copy.y = local.y;
            }
            return h->HandleEvent(&copy, focusTaken);
        }
    }
    // With no overlapping older sibling, the parent gets the translated copy next.
    return mParent->HandleEvent(&copy, focusTaken);
}

void TWindow::SendMessage(TMessage* message) {
    TWindow* modal = nullptr;
    // The walk offers the message to each window, including the first modal one it meets;
    // whichever window consumes it causes the message to be deleted.
    for (TWindow* w = this; w != nullptr; w = w->mParent) {
        if (w->OnMessage(message)) {
            delete message;
            return;
        }
        if (w->HasFlag(kWindowModal)) {
            modal = w;
            break;
        }
    }
    // A message that finds no modal window is dropped.
    if (modal == nullptr) {
        delete message;
        return;
    }
    if (modal->IsKindOf(TModalWindow::ClassId())) {
        if (TWindow* focus = static_cast<TModalWindow*>(modal)->GetFocusWindow()) {
            TMessage* offered = message;
            // For a script wrapper, the focus window is offered the wrapped message, but the
            // wrapper itself is what gets deleted.
            if (message->IsKindOf(TLuaMessageWrapper::ClassId()))
                offered = static_cast<TLuaMessageWrapper*>(message)->GetMessage();
            if (offered != nullptr && focus->OnMessage(offered)) {
                delete message;
                return;
            }
        }
    }
    if (TWindowManager* manager = TWindowManager::Get())
        manager->DeliverToScript(message, nullptr);
    else
        delete message;
}

// ------------------------------------------------------------ drawing

void TWindow::DrawTree() {
    // A hidden window skips its whole subtree.
    if (!HasFlag(kWindowShown)) return;
    TRenderer* renderer = TRenderer::Get();
    const TRect screen = GetScreenRect();
    TRect visible;
    // The current clip is the parent's visible area during recursion, so each window draws only
    // inside what its ancestors show.
    visible.Intersect(renderer->GetClipRect(), screen);
    if (visible.right <= visible.left || visible.bottom <= visible.top) return;

    // Children are drawn while this window's viewport and clip are pushed, and PostDraw then draws
    // over them before both are popped.
    renderer->PushViewport(screen);
    renderer->PushClipRect(visible);
    Draw();
    // Oldest first, so that the newest child ends on top; modal children are
    // layers of their own, drawn by the window manager.
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it)
        if (!(*it)->HasFlag(kWindowModal)) (*it)->DrawTree();
    PostDraw();
    renderer->PopViewport();
    renderer->PopClipRect();
}
