#pragma once
// TText: the window that shows a block of markup text (window type "Text").
// It owns one TTextLayout sized to the window, made from the creation table;
// it draws it in its rectangle, scrolls it, highlights the link under the
// pointer and turns a click on a link into the press of the button of that
// name in the same modal window. A text window whose size is 0 when it is
// initialised has no layout: it draws nothing and answers an empty text.
#include <cstdint>

#include "engine/foundation/TVec.h"
#include "engine/ui/TScriptWindows.h"
#include "engine/ui/TWindow.h"

class TTextLayout;

class TText : public TWindow, public TScriptLabel {
public:
    // The factory of the window type "Text"; also the class id.
    static void* Create();
    static TClassId ClassId();

    TText();
    ~TText() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    // Creation keys "font" {face, size, {r, g, b, a}}, "name", "label",
    // "defflags", "flags", "padding", "rotation", "rotationOriginX",
    // "rotationOriginY", "rotationAlign", "ellipsis" and "shrink", then the
    // window's own keys.
    void Init(TWindowStyle* style) override;
    void Draw() override;
    // Fraction 0 shows the top, 1 the last page and half a line beyond.
    void SetScroll(float fraction, int32_t unused) override;
    bool OnMouseDown(TPoint point) override;
    bool OnMouseUp(TPoint point) override;
    bool OnMouseMove(TPoint point) override;
    bool OnMouseLeave() override;

    // With "ellipsis", a text that takes more than one line or more than the
    // window's width is cut at a character and ends in "..." instead. With
    // "shrink", a text whose lines reach past the window's height is laid
    // out a size smaller, down to half the size it was made with, until
    // they fit.
    virtual void SetText(TString text);
    virtual TString GetText() const;
    // Whether the laid-out text takes one line within the window's width.
    bool FitsOneLine() const;
    // The script functions "GetLabel" and "SetLabel": the text.
    TString GetLabel() override { return GetText(); }
    void SetLabel(TString text) override { SetText(text); }

    // Makes the layout and sizes the window to it; false for a zero size.
    bool CreateLayout(TString text, int32_t width, int32_t height, int32_t flags, TString fontName, int32_t fontSize,
                      TVec4 color);
    void GetTextBounds(TRect* bounds) const;
    void SetRotation(float degrees, int32_t originX, int32_t originY);
    TTextLayout* GetLayout() const { return mLayout; }

    // A label as the window shows it: with label translation on, "#text"
    // shows "text", a number shows as it stands, anything else is looked
    // up in the string table.
    static TString TranslateLabel(TString label);

    float mScale = 1.0f;
    float mAlpha = 1.0f;
    int32_t mLineGap = 0;
    float mScrollSlack = 0.5f;
    bool mEllipsis = false;
    bool mShrink = false;
    TString mPressedLink;

protected:
    TTextLayout* mLayout = nullptr;

private:
    void FitWithEllipsis(TString text);
    void ShrinkToFit();

    int32_t mMadeSize = 0;  // the font size of CreateLayout
};
