// The messages a save keeps: a finished garden reloads paying nothing
// twice, a chain in the middle announces its next item, and a save made on
// leaving the garden advances the message on screen without its window.
#include "tests/game/interface/certificates/CertificatesFixture.h"

namespace {

using certtest::CertificatesFixture;

class MessageSave : public CertificatesFixture {
protected:
    // The save's values, then a fresh controller for the reload.
    CHudSaveValues SaveAndReopen() {
        const CHudSaveValues saved = hud->GetSaveValues();
        CGUIActionManager::Shutdown();
        hud = CGUIActionManager::Instance();
        hud->BindWidgets();
        hud->SetSaveValues(saved);
        return saved;
    }
};

TEST_F(MessageSave, AFinishedGardenReloadsWithNoMessageAndItsMoney) {
    hud->RegisterUnlockMessages();
    while (!hud->m_messages.empty()) hud->RemoveMessage(hud->m_messages.back().get());
    hud->SetMoney(12345);
    const CHudSaveValues saved = SaveAndReopen();
    EXPECT_TRUE(saved.messages.empty());
    hud->RegisterUnlockMessages();
    EXPECT_TRUE(hud->m_messages.empty());
    EXPECT_EQ(hud->m_money, 12345);
    time.clock += 100000;
    hud->EvaluateCertificates();
    EXPECT_EQ(hud->m_messageShowing, 0);
}

TEST_F(MessageSave, AChainInTheMiddleAnnouncesItsNextItem) {
    hud->RegisterUnlockMessages();
    Keep({0, 13, 16, 17});
    hud->m_freeItems = {{3, 10}, {7, 20}};
    hud->m_freeVisitorItems = {{2, 5}};
    Record(13)->m_stage = 2;
    Record(16)->m_stage = 1;
    Record(17)->m_stage = 1;
    hud->FindCatalogueSlot("lemonade")->m_seen = 1;
    SaveAndReopen();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 13, 16, 17}));
    EXPECT_EQ(Record(13)->m_slot, hud->FindCatalogueSlot("bearstatue"));
    EXPECT_EQ(Record(16)->m_slot, hud->FindCatalogueSlot("hotdog"));
    EXPECT_EQ(Record(17)->m_slot, hud->FindCatalogueSlot("trashcan"));
    EXPECT_EQ(hud->m_lemonadePlaced, 1);  // from the lemonade kiosk's slot
    EXPECT_EQ(hud->m_messageCount, 4);
}

TEST_F(MessageSave, LeavingAdvancesACertificateMessageWithoutItsWindow) {
    hud->RegisterUnlockMessages();
    Keep({0});
    Record(0)->m_triggerLimit[0] = Record(0)->m_triggerLimit[1] = 0;
    time.clock = 5000;
    hud->EvaluateCertificates();
    ASSERT_EQ(hud->m_messageShowing, 1);
    garden->autosaveOn = false;
    const CHudSaveValues saved = hud->GetSaveValues();
    ASSERT_EQ(saved.messages.size(), 1u);
    EXPECT_EQ(saved.messages[0].criteriaMet, 1);  // written in its next stage
    EXPECT_FALSE(garden->paused);
    // An autosave closes it as the player would: paused, window opened.
    garden->autosaveOn = true;
    Record(0)->m_triggerLimit[0] = Record(0)->m_triggerLimit[1] = 0;
    hud->m_messageShowing = 0;
    hud->m_nextMessageTime = 0;
    hud->EvaluateCertificates();
    ASSERT_EQ(hud->m_messageShowing, 1);
    hud->GetSaveValues();
    EXPECT_TRUE(garden->paused);
}

}  // namespace
