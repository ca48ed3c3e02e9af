#include "engine/ui/TXSellWindow.h"

#include <cctype>
#include <cstring>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TXmlNode.h"
#include "engine/ui/TScriptWindows.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowStyle.h"

namespace {

TString Attribute(TXmlNode* node, const char* name) {
    TString value;
    node->GetAttribute(value, name);
    return value;
}

bool IsLinkColor(const TString& color) {
    // Exactly six hex digits: "003cff" passes, "#003cff" (seven characters) and "" do not.
    if (color.Length() != 6) return false;
    for (const char* p = color.CStr(); *p != '\0'; ++p)
        if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
    return true;
}

bool IsWebAddress(const TString& address) {
    TString lower = address;
    lower.ToLower();
    return std::strncmp(lower.CStr(), "http://", 7) == 0 || std::strncmp(lower.CStr(), "https://", 8) == 0;
}

}  // namespace

// Cast to TWindow* before void*, so whoever receives the pointer must turn it back into a
// TWindow*.
void* TXSellWindow::Create() { return static_cast<void*>(static_cast<TWindow*>(new TXSellWindow)); }

// The address of Create is unique to the class, so it serves as the class id.
TClassId TXSellWindow::ClassId() { return reinterpret_cast<TClassId>(&TXSellWindow::Create); }

TXSellWindow::TXSellWindow() {
    mGlobals.Bind("SetupXSell", this, &TXSellWindow::Setup);
    mGlobals.Bind("LaunchGameLink", this, &TXSellWindow::LaunchGameLink);
}

TXSellWindow::~TXSellWindow() = default;

const char* TXSellWindow::GetClassName() const { return "TXSellWindow"; }

bool TXSellWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

void TXSellWindow::Init(TWindowStyle* style) {
    mConfig = style->GetString("config", "xsell/xsell.xml");
    mAutoExpand = style->GetBool("autoexpand", false);
}

void TXSellWindow::FillGame(int n, TXmlNode* info) {
    // n is 1-based; a missing label, or one that is not a TScriptLabel, still gets its link
    // stored.
    if (auto* text = dynamic_cast<TScriptLabel*>(FindChild(TString::Format("descrip%d", n), -1))) {
        TString body = Attribute(info, "description");
        TString linkText = Attribute(info, "linktext");
        if (linkText.Length() > 0) {
            TString color = Attribute(info, "color");
            if (!IsLinkColor(color)) color = kDefaultLinkColor;
            // E.g. n 2, linktext "Play", no colour: " <u><font color="003cff"><a
            // id='xsellbutton2'>Play</a></font></u>" is appended.
            body += TString(" <u><font color=\"") + color + "\"><a id='" + TString::Format("xsellbutton%d", n) + "'>" +
                    linkText + "</a></font></u>";
        }
        text->SetLabel(body);
    }
    mGameLinks[n - 1] = Attribute(info, "link");
}

void TXSellWindow::Hide(const TString& name) { SetWindowShown(FindChild(name, -1), false); }

void TXSellWindow::Recentre(const TString& name) {
    TWindow* window = FindChild(name, -1);
    if (window == nullptr) return;
    TRect r = window->GetScreenRect();
    if (mAutoExpand && window->GetParent() != nullptr) {
        TPoint a = window->GetParent()->ScreenToWindow(TPoint{r.left, r.top});
        TPoint b = window->GetParent()->ScreenToWindow(TPoint{r.right, r.bottom});
        r = TRect(a.x, a.y, b.x, b.y);
    }
    // E.g. left 100 and width 40 move the window to x 80, so its centre lands where its corner
    // was.
    window->MoveTo(r.left - (r.right - r.left) / 2, r.top - (r.bottom - r.top) / 2);
}

void TXSellWindow::Setup() {
    TXmlNode document;
    document.LoadFile(mConfig.CStr());
    TXmlNode* xsell = document.FindChild("xsell");
    int n = 0;
    // Links are cleared first, so a later call cannot keep addresses from an earlier file.
    for (TString& link : mGameLinks) link = TString();
    mSiteLink = TString();
    if (xsell == nullptr) {
        Log("TXSellWindow: %s has no \"xsell\" element (or cannot be read); no games are shown", mConfig.CStr());
    } else {
        for (TXmlNode* child : xsell->Children()) {
            if (std::strcmp(child->GetName().CStr(), "gameinfo") != 0) continue;
            // At most kMaxGames elements are taken, which keeps n within mGameLinks; the eighth
            // one ends the loop.
            if (n == kMaxGames) {
                Log("TXSellWindow: %s lists more than %d games; the rest are left out", mConfig.CStr(), kMaxGames);
                break;
            }
            FillGame(++n, child);
        }
        if (TXmlNode* site = xsell->FindChild("sitelink"))
            mSiteLink = Attribute(site, "link");
        else
            Hide("gamesite");
        if (TXmlNode* centre = xsell->FindChild("centertext")) {
            if (auto* line = dynamic_cast<TScriptLabel*>(FindChild("centertext1", -1)))
                line->SetLabel(Attribute(centre, "text1"));
            if (auto* line = dynamic_cast<TScriptLabel*>(FindChild("centertext2", -1)))
                line->SetLabel(Attribute(centre, "text2"));
        }
    }
    mGameCount = n;
    // With 3 games, slots 4 to 8 are hidden; since kSlots exceeds kMaxGames, slot 8 is hidden on
    // every call.
    for (int k = n + 1; k <= kSlots; ++k) {
        Hide(TString::Format("descrip%d", k));
        Hide(TString::Format("xsellbutton%d", k));
    }
    // mCentred keeps a later call from shifting these windows by half their size again.
    if (!mCentred) {
        // The layout gives these windows the position of their centre.
        mCentred = true;
        for (int k = 1; k <= kMaxGames; ++k) Recentre(TString::Format("xsellbutton%d", k));
        Recentre("sitelogo");
        Recentre("nimbrellogo");
        Recentre("gamesite");
    }
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
}

void TXSellWindow::LaunchGameLink(int n) {
    // Valid n runs from 0, the site link, to the number of games read; with 3 games, 4 is refused.
    if (n < 0 || n > mGameCount) {
        Log("ERROR: LaunchGameLink(%d): there is no such link (%d games)", n, mGameCount);
        return;
    }
    TString address = n == 0 ? mSiteLink : mGameLinks[n - 1];
    if (!IsWebAddress(address)) {
        Log("ERROR: LaunchGameLink(%d): \"%s\" is not an http or https address; not opened", n, address.CStr());
        return;
    }
    if (TPlatform* platform = TPlatform::Get()) platform->OpenURL(address);
}
