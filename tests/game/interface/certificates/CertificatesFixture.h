#pragma once
// A HUD controller on a garden window with the message window, the icon
// groups and the certificate values set by the test; fresh garden
// statistics; a recording visitor link whose total wish the test sets.
#include <algorithm>

#include "game/world/stats/CStatistics.h"
#include "tests/game/interface/HudFixture.h"
#include "tests/game/world/fakes/FakeLinks.h"

namespace certtest {

class CertificatesFixture : public interfacetest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        CStatistics::Instance().Reset();
        visitors.Install();
        BuildHud();
        for (const char* text : {"TitleText1", "TitleText2", "TitleText3", "ToolText", "ToolTipRewardText"}) {
            // A text's creation table names it.
            TWindow* widget = interfacetest::MakeWidget("Text", text);
            Group("MessageWindow")->AddChild(widget, true);
            widget->Init(Style(std::string("{name = '") + text + "', w = 200, h = 20, label = ''}"));
        }
        Add("MessageWindow", "Image", "RewardImg");
        Add("MessageWindow", "Button", "ViewButton");
        Add("MessageWindow", "Button", "SkipButton");
        for (const char* icon : {"CertGardIconMsg", "CertLandIconMsg", "CertTourIconMsg", "CertAmbIconMsg",
                                 "AwardFlorIconMsg", "AwardBotIconMsg", "AwardGardIconMsg", "AwardLandIconMsg",
                                 "AwardPopIconMsg", "AwardQuaIconMsg", "AwardRecIconMsg", "AwardAmbIconMsg"})
            Add("CertIconMsgGroup", "Image", icon);
        for (const char* medal : {"BronzeMedalSmall", "SilverMedalSmall", "GoldMedalSmall"})
            Add("MedalGroup", "Image", medal);
        hud = CGUIActionManager::Instance();
        ASSERT_NE(hud, nullptr);
        hud->BindWidgets();
        garden->tutorial.on = false;
        time.clock = 1000;
    }
    void TearDown() override {
        HudFixture::TearDown();
        CStatistics::Instance().Reset();
    }

    CMessageRecord* Record(int32_t id) {
        for (const auto& m : hud->mMessages.m_messages)
            if (m->m_messageId == id) return m.get();
        return nullptr;
    }
    // Drops every record but those named, renumbering the rest.
    void Keep(std::initializer_list<int32_t> ids) {
        auto& list = hud->mMessages.m_messages;
        std::erase_if(list,
                      [&](const auto& m) { return std::find(ids.begin(), ids.end(), m->m_messageId) == ids.end(); });
        for (size_t i = 0; i < list.size(); ++i) list[i]->m_position = int32_t(i);
        hud->mMessages.m_messageCount = int32_t(list.size());
    }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const auto& m : hud->mMessages.m_messages) ids.push_back(m->m_messageId);
        return ids;
    }
    // A week ends: the statistics roll over and the evaluation sees the flag.
    void EndWeek() {
        CStatistics& s = CStatistics::Instance();
        s.RollOverWeek();
        s.newWeek = true;
        hud->mMessages.EvaluateCertificates();
        s.newWeek = false;
    }
    bool Queued(int32_t id) {
        const CMessageRecord* r = Record(id);
        return r && std::find(hud->mMessages.m_readyMessages.begin(), hud->mMessages.m_readyMessages.end(), r) !=
                        hud->mMessages.m_readyMessages.end();
    }
    // Shows the front of the queue at a clock past the gap, then closes it.
    void ShowAndClose() {
        time.clock += 10;
        hud->mMessages.m_nextMessageTime = 0;
        hud->mMessages.EvaluateCertificates();
        hud->mMessages.m_closeMessageRequest = 1;
        hud->Update(false, TVec2(), nullptr);
    }

    CStatistics& stats = CStatistics::Instance();
    worldtest::FakeVisitorLink visitors;
    CGUIActionManager* hud = nullptr;
};

}  // namespace certtest
