/*
 * Implements the text window. Init reads the creation table, builds one TTextLayout the size of
 * the window and passes the translated label through SetText, which also applies the shrink and
 * ellipsis fitting. Drawing, scrolling and link hovering all use that same layout together with
 * the window's mScale and mLineGap. The input handlers do nothing without a layout. A link click
 * runs only when the press and the release land on the same link, and it then runs the command of
 * the button of that name in the enclosing modal window.
 */
#include "engine/ui/TText.h"

#include <string>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TStringTable.h"
#include "engine/media/TRenderer.h"
#include "engine/script/TLuaObject.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TTextLayout.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowStyle.h"

namespace {

// Asks the window manager, if there is one, to repaint. Called after any change to what the layout
// shows.
void Redraw() {
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
}

// The default text colour of a "font" table: opaque green.
const TVec4 kDefaultColor(0.0f, 1.0f, 0.0f, 1.0f);

}  // namespace

void* TText::Create() { return new TText(); }

TClassId TText::ClassId() { return reinterpret_cast<TClassId>(&TText::Create); }

TText::TText() = default;

TText::~TText() { TTextLayout::Destroy(mLayout); }

const char* TText::GetClassName() const { return "TText"; }

bool TText::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

// With translation on, "#Play" gives "Play" without a lookup, and a label made only of digits and
// dots, such as "10" or "3.5", is returned as it stands. The label is also returned unchanged with
// no manager, with translation off, when it is empty, or when there is no string table.
TString TText::TranslateLabel(TString label) {
    TWindowManager* manager = TWindowManager::Get();
    if (!manager || !manager->GetTranslateLabels() || label.Length() == 0) return label;
    if (label[0] == '#') return label.Substring(1);
    bool number = true;
    for (int i = 0; i < label.Length() && number; ++i)
        number = (label[unsigned(i)] >= '0' && label[unsigned(i)] <= '9') || label[unsigned(i)] == '.';
    if (number) return label;
    TPlatform* platform = TPlatform::Get();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    return table ? table->GetString(label) : label;
}

void TText::Init(TWindowStyle* style) {
    TString face("__DEFAULT");
    int32_t size = 16;
    TVec4 color = kDefaultColor;
    // The "font" table is positional: 1 is the face, 2 the size and 3 the colour. The table
    // returned here is deleted as soon as it has been read.
    if (TLuaTable* font = style->GetTable("font")) {
        face = font->GetStringAt(1, face);
        size = int32_t(font->GetNumberAt(2, 16.0));
        // An explicit size of 0 becomes 12, while a missing size stays 16.
        if (size == 0) size = 12;
        color = font->GetVec4At(3, kDefaultColor);
        delete font;
    }
    const TString name = style->GetString("name", TString());
    const TString label = style->GetString("label", TString());
    const int32_t defaultFlags = style->GetInt("defflags", 0);
    // "flags" falls back to "defflags", which itself falls back to 0.
    const int32_t flags = style->GetInt("flags", defaultFlags);
    const int32_t padding = style->GetInt("padding", 0);
    const float rotation = float(style->GetNumber("rotation", 0.0));
    int32_t originX = style->GetInt("rotationOriginX", 0);
    int32_t originY = style->GetInt("rotationOriginY", 0);
    const int32_t rotationAlign = style->GetInt("rotationAlign", 0);
    mEllipsis = style->GetBool("ellipsis", false);
    mShrink = style->GetBool("shrink", false);
    // The keys above are read before the window's own Init, which sets the size tested next.
    TWindow::Init(style);

    // With a zero width or height, mLayout stays null, so Draw, GetText and the mouse handlers do
    // nothing.
    if (GetWidth() == 0 || GetHeight() == 0) {
        Log("ERROR: Attempting to create text window of size(0,0): named '%s', label '%s'", name.CStr(), label.CStr());
        return;
    }
    mLineGap = padding;
    CreateLayout(TranslateLabel(label), GetWidth(), GetHeight(), flags, face, size, color);
    if (rotation != 0.0f) {
        const bool hasParent = GetParent() != nullptr;
        int32_t width = GetWidth(), height = GetHeight();
        // The rotation origin goes through the same axis resolution as window placement, using the
        // parent's size (0 without a parent) and the horizontal or vertical centre and
        // right/bottom bits of "rotationAlign".
        TWindow::ResolveAxis(&originX, &width, hasParent ? GetParent()->GetWidth() : 0, hasParent,
                             rotationAlign & kHAlignCenter, rotationAlign & kHAlignRight, false);
        TWindow::ResolveAxis(&originY, &height, hasParent ? GetParent()->GetHeight() : 0, hasParent,
                             rotationAlign & kVAlignCenter, rotationAlign & kVAlignBottom, false);
        SetRotation(rotation, originX, originY);
    }
}

bool TText::CreateLayout(TString text, int32_t width, int32_t height, int32_t flags, TString fontName, int32_t fontSize,
                         TVec4 color) {
    if (width == 0 || height == 0) return false;
    // Any earlier layout is destroyed. The new one starts empty, so SetText below sees a change
    // and runs the fitting steps.
    TTextLayout::Destroy(mLayout);
    mLayout = TTextLayout::Create(TString(), width, height, flags, fontName.CStr(), fontSize, color);
    // ShrinkToFit starts from this size and never goes below half of it.
    mMadeSize = fontSize;
    SetSize(width, height);
    // SetText is virtual, so a derived window receives the initial text through its own override.
    SetText(text);
    return true;
}

void TText::SetText(TString text) {
    // Setting the text the layout already holds does nothing. After an ellipsis cut the layout
    // holds the cut text, so passing the full text again refits it.
    if (!mLayout || mLayout->GetText() == text) return;
    // Redraws only when some text was showing before.
    if (mLayout->GetText().Length() > 0) Redraw();
    mLayout->SetText(text);
    if (mShrink) ShrinkToFit();
    // Runs after shrinking, so the cut is measured at the reduced font size. It works from the
    // full text passed in.
    if (mEllipsis) FitWithEllipsis(text);
}

void TText::ShrinkToFit() {
    // Restarts from the made size each time, so a shorter text can grow back. For example, with a
    // made size of 16 the size drops by 1 while the lines still overflow (GetMaxFirstLine above
    // 0), stopping at 8 at the smallest.
    mLayout->SetFontSize(mMadeSize);
    while (mLayout->GetMaxFirstLine(mScale, mLineGap) > 0 && mLayout->GetFontSize() > mMadeSize / 2)
        mLayout->SetFontSize(mLayout->GetFontSize() - 1);
}

bool TText::FitsOneLine() const {
    TRect bounds;
    // Measured at scale 1, not at mScale.
    mLayout->GetBounds(&bounds, 1.0f);
    return mLayout->GetLineCount() <= 1 && bounds.right - bounds.left <= GetWidth();
}

void TText::FitWithEllipsis(TString text) {
    if (FitsOneLine()) return;
    // Characters come off the end (a whole UTF-8 sequence, and the markup
    // escape before it with it) until the rest and "..." fit.
    std::string kept = text.CStr();
    while (!kept.empty()) {
        // The cut steps back over continuation bytes to the last character's lead byte. For "Café"
        // too wide, the trial texts are "Caf...", then "Ca...", and so on, and both bytes of "é"
        // go together. If nothing fits, the layout is left holding only "...".
        size_t cut = kept.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
        // A backslash before the removed character is a markup escape, and it is removed with it.
        if (cut > 0 && kept[cut - 1] == '\\') --cut;
        kept.erase(cut);
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
        // Trailing spaces are trimmed first, so "Café m" is tried as "Café...".
        mLayout->SetText(TString(kept.c_str()) + "...");
        if (FitsOneLine()) return;
    }
}

TString TText::GetText() const { return mLayout ? mLayout->GetText() : TString(); }

void TText::GetTextBounds(TRect* bounds) const {
    if (mLayout) {
        mLayout->GetBounds(bounds, 1.0f);
    } else {
        *bounds = TRect();
    }
}

void TText::SetRotation(float degrees, int32_t originX, int32_t originY) {
    if (mLayout) mLayout->SetRotation(degrees, originX, originY);
}

void TText::Draw() {
    if (!mLayout) return;
    TRenderer* renderer = TRenderer::Get();
    // Begin2d reports whether it opened a 2D pass, and End2d is called only in that case.
    const bool began = renderer->Begin2d();
    mLayout->DrawInRect(GetClientRect(), mScale, mLineGap, mAlpha, nullptr);
    if (began) renderer->End2d();
}

void TText::SetScroll(float fraction, int32_t) {
    if (!mLayout) return;
    const int32_t lines = mLayout->GetMaxFirstLine(mScale, mLineGap);
    // With 4 lines of overflow and the default slack of 0.5, fraction 1 gives a first visible line
    // of 4.5 and fraction 0.5 gives 2.25.
    const float first = (mScrollSlack + float(lines)) * fraction;
    if (first == mLayout->mFirstVisible) return;
    mLayout->mFirstVisible = first;
    Redraw();
}

bool TText::OnMouseDown(TPoint point) {
    if (!mLayout) return false;
    // Remembers the link under the press. A press off any link is not handled.
    mPressedLink = mLayout->GetLinkAt(point, mLineGap);
    return mPressedLink.Length() > 0;
}

bool TText::OnMouseUp(TPoint point) {
    if (!mLayout || mPressedLink.Length() == 0) return false;
    const TString link = mPressedLink;
    mPressedLink = TString();
    // A release over a different link, or over no link, consumes the click without running a
    // command.
    if (mLayout->GetLinkAt(point, mLineGap) != link) return true;
    TModalWindow* modal = GetModalParent();
    // The link name is looked up as a window name under the modal parent. Only a TButton or a
    // subclass of it runs its command.
    TWindow* target = modal ? modal->FindChild(link, -1) : nullptr;
    if (!target) {
        Log("ERROR: Command window %s not found", link.CStr());
    } else if (!target->IsKindOf(TButton::ClassId())) {
        Log("ERROR: Command window %s not a derived class of TButton", link.CStr());
    } else {
        static_cast<TButton*>(target)->DoCommand();
    }
    return true;
}

bool TText::OnMouseMove(TPoint point) {
    // Only when UpdateHover returns true does the window redraw and register itself with the
    // manager as a hover window.
    if (!mLayout || !mLayout->UpdateHover(&point, mLineGap)) return false;
    Redraw();
    if (TWindowManager* manager = TWindowManager::Get()) manager->AddHoverWindow(this);
    return true;
}

bool TText::OnMouseLeave() {
    // Passing null clears the hover. The window unregisters even when it has no layout.
    if (mLayout) mLayout->UpdateHover(nullptr, mLineGap);
    Redraw();
    if (TWindowManager* manager = TWindowManager::Get()) manager->RemoveHoverWindow(this);
    return true;
}
