// The HUD controller's values that the garden's save file keeps: taken from
// the controller and given back to it.
#include <algorithm>

#include "engine/foundation/TLog.h"
#include "game/interface/hud/CGUIActionManager.h"

namespace {

constexpr const char* kSavedMedals[3] = {kMedalBronze, kMedalSilver, kMedalGold};
// The file's shop slots: the catalogue's, then the badges'.
static_assert(CHudSaveValues::kShopSlots == kCatalogueSize + kNewItemSlotCount);

std::vector<CHudFreeItem> ToSaved(const std::vector<CFreeItemRecord>& list) {
    std::vector<CHudFreeItem> saved;
    for (const CFreeItemRecord& r : list) saved.push_back({r.m_itemId, r.m_limit});
    return saved;
}

}  // namespace

CHudSaveValues CGUIActionManager::GetSaveValues() {
    // A purchase put down since the last update is bought already.
    mHand.SettleHand();
    CHudSaveValues v;
    mMessages.SaveMessages(&v);
    v.congratulationsShown = mCertificates.m_congratulationsShown;
    v.congratulationsPending = mCertificates.m_congratulationsPending;
    v.bronzeAwards = mCertificates.m_bronzeAwards;
    v.money = CPurse::Get().Money();
    v.moneyShown = m_shownMoney;
    v.newItemMessagesRegistered = mMessages.m_suppressItemMessages;
    v.certificateMessagesRegistered = mMessages.m_suppressCertMessages;
    for (int32_t i = 0; i < CHudSaveValues::kShopSlots; ++i) {
        if (const CShopSlot* slot = mShop.SaveSlot(i)) {
            v.shopSlots[i][0] = slot->m_unlocked;
            v.shopSlots[i][1] = slot->m_seen;
        }
    }
    mShop.SaveAnnounced(v.shopSlots + kCatalogueSize);
    for (int32_t i = 0; i < CHudSaveValues::kStores; ++i) v.stores[i] = m_kioskAvailable[i];
    v.freeItems = ToSaved(m_freeItems);
    v.freeVisitorItems = ToSaved(m_freeVisitorItems);
    for (int32_t c = 0; c < kCertificateCount; ++c) {
        uint8_t* bytes = v.certificates[c];
        bytes[0] = mCertificates.m_certificateStatus[c].m_unlocked;
        for (int32_t m = 0; m < 3; ++m) {
            bytes[1 + 3 * m] = mCertificates.AreMedalCriteriaReached(c, kSavedMedals[m]);
            bytes[2 + 3 * m] = mCertificates.IsMedalDone(c, kSavedMedals[m]);
            bytes[3 + 3 * m] = mCertificates.IsMedalAwarded(c, kSavedMedals[m]);
        }
    }
    for (int32_t i = 0; i < CHudSaveValues::kSalePrices && i < int32_t(m_salePrices.size()); ++i)
        v.salePrices[i] = m_salePrices[size_t(i)].value;
    return v;
}

void CGUIActionManager::SetSaveValues(const CHudSaveValues& v) {
    mCertificates.m_congratulationsShown = v.congratulationsShown;
    mCertificates.m_congratulationsPending = v.congratulationsPending;
    mCertificates.m_bronzeAwards = v.bronzeAwards;
    // The game never saves less than nothing: a negative amount is a damaged
    // field, read as nothing and said so.
    if (v.money < 0 || v.moneyShown < 0)
        Log("CGUIActionManager: saved money %d (shown %d) is below 0; the garden has 0", v.money, v.moneyShown);
    CPurse::Get().Set(v.money);
    m_shownMoney = v.moneyShown < 0 ? 0 : v.moneyShown;
    mMessages.m_suppressItemMessages = v.newItemMessagesRegistered;
    mMessages.m_suppressCertMessages = v.certificateMessagesRegistered;
    for (int32_t i = 0; i < CHudSaveValues::kShopSlots; ++i) {
        if (CShopSlot* slot = mShop.SaveSlot(i)) {
            // A badge is never offered: its first flag is the announcement's.
            if (i < kCatalogueSize) slot->m_unlocked = v.shopSlots[i][0];
            slot->m_seen = v.shopSlots[i][1];
        }
    }
    mShop.RestoreAnnounced(v.shopSlots + kCatalogueSize);
    for (int32_t i = 0; i < CHudSaveValues::kStores; ++i) m_kioskAvailable[i] = v.stores[i];
    // The file holds the whole lists: they are restored into empty ones.
    ClearFreeItems();
    for (size_t i = 0; i < v.freeItems.size(); ++i)
        RestoreFreeItem(int32_t(i), v.freeItems[i].itemId, v.freeItems[i].threshold);
    for (size_t i = 0; i < v.freeVisitorItems.size(); ++i)
        RestoreFreeVisitorItem(int32_t(i), v.freeVisitorItems[i].itemId, v.freeVisitorItems[i].threshold);
    for (int32_t c = 0; c < kCertificateCount; ++c) {
        const uint8_t* bytes = v.certificates[c];
        mCertificates.m_certificateStatus[c].m_unlocked = bytes[0] != 0;
        for (int32_t m = 0; m < 3; ++m) {
            // An empty criterion stays reached whatever the file says.
            for (CCertificateCriterion& criterion : mCertificates.m_certificateRules[c].m_medals[m])
                criterion.m_reached = bytes[1 + 3 * m] != 0 || criterion.m_statisticId == kEmptyStatistic;
            mCertificates.SetMedalDone(c, kSavedMedals[m], bytes[2 + 3 * m] != 0);
            mCertificates.SetMedalAwarded(c, kSavedMedals[m], bytes[3 + 3 * m] != 0);
        }
    }
    // A price stays where the panel and the values file can put it: a
    // visitor's payment adds it to the money.
    for (int32_t i = 0; i < CHudSaveValues::kSalePrices && i < int32_t(m_salePrices.size()); ++i) {
        const int32_t highest = m_values.HighestSalePrice(i);
        const int32_t price = std::clamp(v.salePrices[i], 0, highest);
        if (price != v.salePrices[i])
            Log("CGUIActionManager: saved price %d of \"%s\" is outside 0 to %d; it is taken as %d", v.salePrices[i],
                m_salePrices[size_t(i)].name.CStr(), highest, price);
        m_salePrices[size_t(i)].value = price;
    }
    // Last: a record in a later stage reads the restored lists and slots.
    mMessages.RestoreMessages(v);
}
