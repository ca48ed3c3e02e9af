#pragma once
// CCertificateWindow: the diploma of a certificate or award, a modal window
// made by its script ("scripts/cert_*.lua", "scripts/awrd_*.lua") under one
// of the twelve window types of CertificateWindowTypes. Its widgets come
// from the script; once made, the script calls "CPP_InitCertificate(k)" and
// the HUD controller shows the record's progress bars and medals in it. The
// window redraws every 8 ms and runs a tooltip manager with no entries.
// Main thread only.
#include <cstdint>

#include "engine/ui/TModalWindow.h"
#include "game/interface/tooltips/CToolTipManager.h"
#include "game/shell/QuelWindow.h"

class CCertificateWindow : public Quel::Window {
public:
    // The factory of the twelve window types; also the class id.
    static void* Create();
    static TClassId ClassId();

    CCertificateWindow();
    ~CCertificateWindow() override;
    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    void PostCreate(TWindowStyle* style) override;
    // Draws nothing of its own: the widgets draw themselves.
    void Draw() override;
    bool Update() override;

private:
    TFrameTimer mFrameTimer;
    CToolTipManager mToolTipManager;
};

// The window types of certificate records 0 to 11.
const char* CertificateWindowType(int32_t record);

// The progress bar (0 to 15) of one criterion row: the medals' thresholds
// and reached flags (bronze, silver, gold) and the criterion's value. Bars
// 0 to 5 lead to bronze, 5 to 10 to silver, 10 to 15 to gold; 15 is a row
// whose three medals are won. A criterion that asks for at most its target
// (complaints, dead plants) fills its row while the value stays at or under
// the target and loses a step for every five over it.
int32_t CertificateBar(const int32_t (&thresholds)[3], const bool (&reached)[3], float value, bool atMost);
