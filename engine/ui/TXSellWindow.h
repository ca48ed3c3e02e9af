#pragma once
// TXSellWindow ("XSellWindow"): the cross-promotion panel. Its window script
// lays out the children (description texts "descrip1".."descrip8", link
// buttons "xsellbutton1".."xsellbutton8", "gamesite", "centertext1/2",
// logos); the Lua function "SetupXSell" fills them from an XML file
// ("xsell/xsell.xml" unless the creation key "config" names another), and
// "LaunchGameLink"(n) opens game n's web page (0: the maker's site). Both
// globals are bound to the newest such window and cleared with it.
#include "engine/foundation/TString.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowGlobals.h"

class TXmlNode;

class TXSellWindow : public TWindow {
public:
    // Room for seven game links.
    static constexpr int kMaxGames = 7;
    // Description and button slots of the layout.
    static constexpr int kSlots = 8;
    // The link colour when the file gives none (or not six hex digits).
    static constexpr const char* kDefaultLinkColor = "003cff";

    static void* Create();
    static TClassId ClassId();

    TXSellWindow();
    ~TXSellWindow() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    // Reads "config" and "autoexpand"; name and placement come from the
    // framework and PostCreate.
    void Init(TWindowStyle* style) override;

    // Lua "SetupXSell": fills and arranges the children that exist now. The
    // windows placed by their centre are moved only by the first call.
    void Setup();
    // Lua "LaunchGameLink": opens link n (0 the site, 1..7 the games) when
    // it exists and is an http or https address.
    void LaunchGameLink(int n);

    int GetGameCount() const { return mGameCount; }
    TString GetGameLink(int n) const { return n >= 1 && n <= kMaxGames ? mGameLinks[n - 1] : TString(); }
    TString GetSiteLink() const { return mSiteLink; }
    TString GetConfig() const { return mConfig; }
    bool GetAutoExpand() const { return mAutoExpand; }

private:
    void FillGame(int n, TXmlNode* info);
    void Hide(const TString& name);
    void Recentre(const TString& name);

    TString mGameLinks[kMaxGames];
    TString mSiteLink;
    TString mConfig = "xsell/xsell.xml";
    bool mAutoExpand = false;
    int mGameCount = 0;
    bool mCentred = false;
    TWindowGlobals mGlobals;
};
