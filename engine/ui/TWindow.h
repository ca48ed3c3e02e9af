#pragma once
// TWindow: the base of every window of the engine and the game. Windows form
// a retained tree of rectangles: each window owns its children (the newest
// first in its list), is placed relative to its parent, draws itself before
// its children and receives input that bubbles from the deepest window under
// the pointer towards its modal window. Main thread only.
//
// Windows are not deleted directly while the tree is live: the owner unlinks
// a window (RemoveChild) and hands it to TWindowManager::DestroyWindow, which
// deletes it at the start of the next event.
#include <cstdint>
#include <list>
#include <memory>

#include "engine/foundation/TAsset.h"
#include "engine/foundation/TEvent.h"
#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TTask.h"

class TMessage;
class TModalWindow;
class TWindow;
class TWindowSpider;
class TWindowStyle;

// Window flag bits.
constexpr uint32_t kWindowModal = 0x1;       // stops bubbling; drawn as a layer of its own
constexpr uint32_t kWindowTakesFocus = 0x2;  // takes the keyboard focus when clicked
constexpr uint32_t kWindowGroupStart = 0x8;  // begins a radio-button group
constexpr uint32_t kWindowShown = 0x100;     // hidden windows and their subtrees are neither drawn nor hit
// Cleared on every window by each draw pass (which sets every window's flags
// again to refresh the full-size registrations). No window class of the
// engine or the game sets or reads it.
constexpr uint32_t kWindowFrameBit = 0x400;
constexpr uint32_t kWindowFullSize = 0x800;  // covers its whole modal window

// Placement constants of creation tables.
constexpr int32_t kCenter = 80000;
constexpr int32_t kMax = 160000;
constexpr int32_t kHAlignCenter = 1;
constexpr int32_t kHAlignRight = 2;
constexpr int32_t kVAlignCenter = 4;
constexpr int32_t kVAlignBottom = 8;

// A window factory: makes a new window of its class. Its address doubles as
// the class id of that class.
using TWindowFactory = void* (*)();

// The periodic task behind TWindow::StartTimer. It lives in the task list of
// the window's modal window, follows that layer's clock and calls the window's
// Update while the window is there.
class TWindowAnim : public TAnimTask {
public:
    TWindowAnim(TWindow* window, std::shared_ptr<TClock> clock);
    ~TWindowAnim() override;
    bool Step() override;

    TWindow* mWindow;
};

class TWindow {
public:
    // The factory of plain windows (type "Window"); also TWindow's class id.
    static void* Create();
    static TClassId ClassId();

    TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    virtual const char* GetClassName() const;
    virtual bool IsKindOf(TClassId id) const;
    virtual ~TWindow();
    // Called when the window is added with initialise; false refuses it.
    virtual bool OnAttach();
    // Name from "name", then placement.
    virtual void Init(TWindowStyle* style);
    // After the children were made: "fit", then placement again.
    virtual void PostCreate(TWindowStyle* style);
    virtual void Draw();
    // Called after the children are drawn.
    virtual void PostDraw();
    // Inserts the child at the front (the newest first); with initialise its
    // OnAttach may refuse it, which leaves it detached and returns false.
    virtual bool AddChild(TWindow* child, bool initialise);
    // Unlinks the child (not deleted) and returns the previous parent.
    virtual TWindow* RemoveChild(TWindow* child);
    // Called on every window inside a modal window when it is popped.
    virtual void OnModalPopped();
    virtual void SetScroll(float fraction, int32_t unused);
    // True when the window took the message; it never deletes it.
    virtual bool OnMessage(TMessage* message);
    // The timer's work; false ends the timer.
    virtual bool Update();
    virtual bool OnMouseDown(TPoint point);
    virtual bool OnMouseButton(TPoint point, int button);
    virtual bool OnMouseUp(TPoint point);
    virtual bool OnMouseMove(TPoint point);
    virtual bool OnMouseLeave();
    virtual bool OnChar(uint8_t character);
    // A character that a held key repeats; OnChar unless the class tells
    // repeats apart (a modal window presses no button for them).
    virtual bool OnRepeatedChar(uint8_t character);
    virtual bool OnText(TString text);
    virtual bool OnKeyDown(uint8_t key, uint32_t modifiers);
    virtual bool OnKeyUp(uint8_t key);
    virtual bool OnMouseHover(TPoint point);
    virtual void OnSetFocus(TWindow* previous);

    // Identity and name.
    TString GetName() const { return mName; }
    void SetName(TString name) { mName = name; }
    uint32_t GetId() const { return mId; }
    // The id as "%8x".
    TString GetIdString() const;
    // The name or the id string equals the key.
    bool MatchesKey(const TString& key) const;

    // Tree.
    TWindow* GetParent() const { return mParent; }
    const std::list<TWindow*>& GetChildren() const { return mChildren; }
    // Runs the spider over the direct children, newest first (or oldest
    // first), until a visit returns false. Newest first takes the next child
    // before the visit, so a visit may unlink the child it visits.
    void VisitChildren(TWindowSpider* spider, bool oldestFirst = false);
    // This window when its name matches, else the first match among the
    // children down to `depth` levels (-1: the whole subtree; 0: this one).
    TWindow* FindChild(TString name, int depth);
    // Unlinks every direct child and queues it for deletion.
    void DeleteChildren();
    // Grows to the largest right and bottom edge of the direct children.
    void FitToChildren();
    // The nearest modal ancestor (not this window), or null.
    TModalWindow* GetModalParent() const;
    // Whether this window and every ancestor up to its modal window are shown.
    bool TestInheritedFlag() const;
    // Hit testing and drawing see a window only when it and every ancestor
    // up to its modal window (or the root) are shown.
    bool IsEffectivelyShown() const;

    // Geometry: the rectangle is in the parent's coordinates.
    const TRect& GetRect() const { return mRect; }
    int32_t GetWidth() const { return mRect.right - mRect.left; }
    int32_t GetHeight() const { return mRect.bottom - mRect.top; }
    TRect GetScreenRect() const;
    TRect GetClientRect() const { return TRect(0, 0, GetWidth(), GetHeight()); }
    TPoint WindowToScreen(TPoint p) const;
    TPoint ScreenToWindow(TPoint p) const;
    TPoint WindowToParent(TPoint p) const { return TPoint{p.x + mRect.left, p.y + mRect.top}; }
    TPoint ParentToWindow(TPoint p) const { return TPoint{p.x - mRect.left, p.y - mRect.top}; }
    void MoveTo(int32_t x, int32_t y);
    void SetSize(int32_t width, int32_t height);

    // Flags: SetFlags changes bits 0x100 to 0x8000 only; the low byte belongs
    // to the window's own classes and higher bits are cleared.
    uint32_t GetFlags() const { return mFlags; }
    void SetFlags(uint32_t flags);
    bool HasFlag(uint32_t flag) const { return (mFlags & flag) != 0; }

    // The first direct child (newest first) that is effectively shown and
    // holds the point (in this window's coordinates); this window when none.
    TWindow* FindChildAt(TPoint point);
    // The deepest window under the point; null only when depth runs out.
    TWindow* HitTest(TPoint point, int depth);

    // One axis of placement: resolves the position and size codes in place
    // against the parent's extent. False when the axis stays unresolved.
    static bool ResolveAxis(int32_t* position, int32_t* size, int32_t extent, bool hasParent, bool centreBit,
                            bool farBit, bool hasAlign);
    // Placement from the creation keys "x", "y", "w", "h" and "align".
    void Place(TWindowStyle* style);

    // Timers: Update runs on the clock of the window's modal layer. A window
    // outside every modal tree cannot have one: StartTimer logs and refuses.
    bool StartTimer(uint32_t delay, bool repeat, bool fromNow, bool catchUp);
    void StopTimer();
    TWindowAnim* GetTimer() const { return mTimer; }

    // Input: the event's point is in this window's coordinates. `focusTaken`
    // tells whether a click already moved the focus in this dispatch.
    bool HandleEvent(const TEvent* event, bool focusTaken);
    // Offers the message up to the modal window, then to its focus window,
    // then to the window script. Takes ownership of the message.
    void SendMessage(TMessage* message);

    // The draw walk of this window's layer.
    void DrawTree();

    // Set by a modal window's hot key: the next character event is swallowed.
    static bool sSwallowNextChar;
    // Engine time at which the input being handled happened (a pointer event
    // read late happened earlier); the engine time now outside a dispatch.
    static uint32_t GetInputTime();

protected:
    // Tells the modal window whether this window covers it.
    void ReportFullSize(const TWindow* reference);

    uint32_t mFlags = kWindowShown;

private:
    friend class TWindowAnim;

    // The event handed to the operation of its type; true when handled.
    bool Dispatch(const TEvent* event);
    // Passes a declined event to an older sibling under the point, else the parent.
    bool PassOn(const TEvent* event, bool focusTaken);

    TWindow* mParent = nullptr;
    std::list<TWindow*> mChildren;
    TRect mRect;
    TString mName;
    uint32_t mId;
    TWindowAnim* mTimer = nullptr;
};

// Shows or hides the window, and with it its subtree (kWindowShown; the
// window redraws when the flag changes). A null window is left alone, so the
// result of FindChild can be passed as it is.
void SetWindowShown(TWindow* window, bool shown);
