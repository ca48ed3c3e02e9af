#pragma once
// CShopSlot: one shop item (or one of the seven new-item badges) as the HUD
// controller holds it: the widgets that show it, its tooltip texts and
// layout, and whether the shop offers it. A slot never owns its widgets:
// they belong to the garden window's tree, and the references are valid
// only while that window lives (the controller binds them again for every
// new garden window). Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"

class TButton;
class TImage;
class TWindow;

class CShopSlot {
public:
    // Binds the slot by its code name: the texts of its string-table
    // labels, its tooltip anchors, icon and picture, looked up afresh in the
    // garden window; then hides the first button and the icon and sets the
    // tooltip offset. A name that is no catalogue item leaves texts,
    // references and the icon position as they were.
    void Bind();

    TString GetName() const { return m_name; }
    TString GetTitle() const { return m_title; }
    TString GetDescription() const { return m_description; }
    void SetName(TString name) { m_name = name; }

    TButton* m_button = nullptr;
    TButton* m_button2 = nullptr;
    TImage* m_image = nullptr;
    TWindow* m_tipButton = nullptr;
    TWindow* m_tipButton2 = nullptr;
    TImage* m_icon = nullptr;
    TString m_name;
    TString m_description;
    TString m_title;
    uint8_t m_unlocked = 0;
    uint8_t m_seen = 0;
    TVec2 m_tipPos;
    TVec2 m_iconPos;
};

// The tooltip window's offset from its anchor button for every shop slot.
inline constexpr float kShopTipX = 160.0f;
inline constexpr float kShopTipY = 425.0f;
