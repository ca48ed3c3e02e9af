#pragma once
// CHudPart: the base of the HUD controller's parts (certificates, messages,
// warnings, markers, overview, tooltips). Each part is a member of one
// CGUIActionManager, lives and dies with it, and reaches the rest of the
// HUD through it; parts are never copied.
class CGUIActionManager;

class CHudPart {
public:
    explicit CHudPart(CGUIActionManager& hud) : mHud(hud) {}
    CHudPart(const CHudPart&) = delete;
    CHudPart& operator=(const CHudPart&) = delete;

protected:
    ~CHudPart() = default;

    CGUIActionManager& mHud;
};
