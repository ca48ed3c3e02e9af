// The HUD controller's life: the singleton, construction, teardown, the
// values and price tables, the free-item schedules and the certificate
// records.
#include "game/interface/hud/CGUIActionManager.h"

#include <new>

#include "engine/foundation/TLog.h"
#include "engine/media/TLuaParticleSystem.h"
#include "engine/media/TSound.h"
#include "engine/ui/TWindow.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/shell/QuelSprite.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/values/CValuesFile.h"

namespace {

CGUIActionManager* sInstance = nullptr;

const char* const kSelectSprites[CGUIActionManager::kFootprintCount] = {
    "anim/select_20x20", "anim/select_p", "anim/select_n", "anim/select_m", "anim/select_g"};
const char* const kAreaSprites[CGUIActionManager::kFootprintCount] = {"anim/area_20x20", "anim/area_p", "anim/area_m",
                                                                      "anim/area_n", "anim/area_g"};
const char* const kMoneyEffects[3] = {"fx/money.lua", "fx/money_sparkle01.lua", "fx/money_sparkle02.lua"};
const char* const kNoticeEffects[4] = {"fx/notice_02.lua", "fx/notice_03.lua", "fx/notice_04.lua", "fx/notice_05.lua"};
const char* const kRewardNames[4] = {"empty", "bronze", "silver", "gold"};
constexpr int kSoundGroup = 1000;

// The saved garden of the current player exists (checked by the garden
// screen before the HUD is built).
bool SaveExists() {
    const CGameWindowState* garden = CGameWindowState::Instance();
    return garden && garden->saveExists;
}

// The HUD's effects live as long as the garden: they share one hosted Lua
// state, each in a table of its own, rather than a state each.
TLuaParticleSystem* LoadEffect(const char* name) {
    auto* effect = new TLuaParticleSystem(nullptr, TLuaParticleSystem::kHostedState);
    effect->Load(name);
    return effect;
}

}  // namespace

CGUIActionManager* CGUIActionManager::Instance() {
    if (!sInstance) sInstance = new (std::nothrow) CGUIActionManager();
    return sInstance;
}

CGUIActionManager* CGUIActionManager::Current() { return sInstance; }

void CGUIActionManager::Shutdown() {
    if (!sInstance) return;
    CGUIActionManager* controller = sInstance;
    controller->TearDown();
    delete controller;
    sInstance = nullptr;
}

CGUIActionManager::CGUIActionManager() : m_salePrices(5, CNamedValue(TString(), 0)) {
    // 1. Start state (member initialisers); the tooltip manager is empty.
    mToolTips.m_toolTipManager.Init();
    // 2-3. Values and money.
    LoadValues();
    CPurse::Get().Start(m_values.initMoney);
    m_shownMoney = m_values.initMoney;
    // 4-5. Selection, area and arrow sprites.
    for (int i = 0; i < kFootprintCount; ++i) m_selectSprites[i] = Quel::AnimatedSprite::Create(kSelectSprites[i], 0);
    for (int i = 0; i < kFootprintCount; ++i) m_areaSprites[i] = Quel::AnimatedSprite::Create(kAreaSprites[i], 0);
    mMarkers.m_freeArrows.reserve(kArrowCount);
    for (int32_t i = 0; i < kArrowCount; ++i) {
        mMarkers.m_arrows[i] = Quel::AnimatedSprite::Create("anim/Arrow", 0);
        mMarkers.m_freeArrows.push_back(i);
    }
    // 6. Sounds.
    m_sounds.click = TSound::Get("audio/sfx/beta_build/click_cenario_04.ogg", true, kSoundGroup);
    m_sounds.coin = TSound::Get("audio/sfx/beta_build/coin_05.ogg", true, kSoundGroup);
    m_sounds.money = TSound::Get("audio/sfx/beta_build/money.ogg", true, kSoundGroup);
    m_sounds.message = TSound::Get("audio/sfx/beta_build/mesage_in_game.ogg", true, kSoundGroup);
    m_sounds.congratulations = TSound::Get("audio/sfx/beta_build/congratulations.ogg", true, kSoundGroup);
    // 7. Effects.
    for (int i = 0; i < 3; ++i) m_moneyEffects[i] = LoadEffect(kMoneyEffects[i]);
    for (int i = 0; i < 4; ++i) m_noticeEffects[i] = LoadEffect(kNoticeEffects[i]);
    // 9. Selection sprite, hover verdict, hand.
    m_selectionSprite = m_selectSprites[0];
    if (m_selectionSprite) m_selectionSprite->SetVisible(false);
    m_hoverVerdict = 1;
    mHand.m_hand = CHandItem();
    CHand::Get().Reset();
    // 8, 10. The shop's slot records and tray rectangles.
    mShop.MakeSlots();
    // 11-13. Certificate records.
    mCertificates.m_ambientalUnlocked = &mCertificates.m_certificateStatus[9].m_unlocked;
    for (int32_t i = 0; i < kCertificateCount; ++i) {
        mCertificates.m_certificateStatus[i].m_unlocked = 0;
        for (const char* medal : {kMedalBronze, kMedalSilver, kMedalGold})
            mCertificates.SetMedalCriteriaReached(i, medal, false);
        for (const char* medal : {kMedalBronze, kMedalSilver, kMedalGold}) mCertificates.SetMedalDone(i, medal, false);
        for (const char* medal : {kMedalBronze, kMedalSilver, kMedalGold})
            mCertificates.SetMedalAwarded(i, medal, false);
    }
    for (int32_t i = 0; i < kCertificateCount; ++i) mCertificates.m_certificateStatus[i].m_index = i;
    // 14. Price tables and certificate rules.
    m_salePrices = m_values.SalePrices();
    InitCertificateRules(mCertificates.m_certificateRules, m_values);
}

void CGUIActionManager::LoadValues() {
    const CValuesFile file(kGuiActionValuesFile);
    m_values = CGuiActionValues::Read(file);
    for (int32_t record = 0; record < kCertificateCount; ++record)
        for (const char* name : kRewardNames) mCertificates.SetReward(record, m_values.Reward(record, name), name);
    if (!SaveExists()) {
        m_freeItems = m_values.FreeItems();
        m_freeVisitorItems = m_values.FreeVisitorItems();
    }
}

void CGUIActionManager::TearDown() {
    // The Lua functions go first: nothing reaches the controller while it goes.
    if (mGlobals) mGlobals->Clear();
    delete m_choiceSprite;
    m_choiceSprite = nullptr;
    if (!mMarkers.m_items.empty()) mMarkers.ClearItems();
    for (TLuaParticleSystem*& effect : m_moneyEffects) {
        delete effect;
        effect = nullptr;
    }
    for (TLuaParticleSystem*& effect : m_noticeEffects) {
        delete effect;
        effect = nullptr;
    }
    if (!mMarkers.m_actionMarkers.empty()) mMarkers.ClearActionMarkers();
    for (Quel::AnimatedSprite*& arrow : mMarkers.m_arrows) {
        delete arrow;
        arrow = nullptr;
    }
    // The tooltip entries point into the garden window: they go with the slots.
    mToolTips.m_toolTipManager.Clear();
    mShop.ReleaseShopSlots();
    mMessages.ClearMessages();
    ClearFreeItems();
    delete m_progressBar;
    m_progressBar = nullptr;
    mMarkers.HideTutorialArrow();
    mMarkers.HidePointEffect();
    // The warning bubble leaves the view.
    mWarnings.HideWarning();
    // The garden's cursors go with it: the menus and the next garden start
    // from the plain pointer (the next controller takes the pointer as it
    // is and changes it only when its own choice differs).
    if (m_appliedCursorKind != 0) ResetCursor();
    // The carried garden item stays the garden's: forgotten, not deleted.
    mHand.ReleaseHeldItem();
    CHand::Get().Reset();
    mMarkers.m_items.clear();
    mMarkers.m_freeArrows.clear();
    m_hoveredItem = nullptr;
    m_lastHoveredItem = nullptr;
    m_selectionSprite = nullptr;
    for (int i = 0; i < kFootprintCount; ++i) {
        delete m_selectSprites[i];
        delete m_areaSprites[i];
        m_selectSprites[i] = m_areaSprites[i] = nullptr;
    }
    SetButtons(CHudButtons());
}

CGUIActionManager::~CGUIActionManager() = default;

bool CGUIActionManager::DragModeOn() {
    const CGameWindowState* garden = CGameWindowState::Instance();
    return garden && garden->pointer.dragMode;
}

bool CGUIActionManager::DeleteModeOn() {
    const CGameWindowState* garden = CGameWindowState::Instance();
    return garden && garden->pointer.deleteMode;
}

void CGUIActionManager::SetButtons(const CHudButtons& buttons) {
    m_digButton = buttons.dig;
    m_dropButton = buttons.drop;
    m_destroyButton = buttons.destroy;
    m_cancelButton = buttons.cancel;
    mShop.SetScrollButtons(buttons);
}

void CGUIActionManager::SetSalePrice(const TString& name, int32_t price) {
    const int32_t index = FindGoodsIndex(name);
    if (index < 0) {
        Log("CGUIActionManager: no good \"%s\" has a selling price.", name.CStr());
        return;
    }
    m_salePrices[size_t(index)].value = price;
}

namespace {

void Restore(std::vector<CFreeItemRecord>& list, const char* which, int32_t index, int32_t itemId, int32_t limit) {
    if (index != int32_t(list.size())) {
        Log("CGUIActionManager: %s record %d restored out of order (the list holds %zu); skipped.", which, index,
            list.size());
        return;
    }
    list.push_back({itemId, limit});
}

}  // namespace

void CGUIActionManager::RestoreFreeItem(int32_t index, int32_t itemId, int32_t limit) {
    Restore(m_freeItems, "free item", index, itemId, limit);
}

void CGUIActionManager::RestoreFreeVisitorItem(int32_t index, int32_t itemId, int32_t limit) {
    Restore(m_freeVisitorItems, "free visitor item", index, itemId, limit);
}

void CGUIActionManager::ClearFreeItems() {
    m_freeItems.clear();
    m_freeVisitorItems.clear();
}
