#pragma once
// CHudPart: the base of the HUD controller's parts (shop, hand,
// certificates, messages, warnings, markers, overview, tooltips). Each part
// is a member of one CGUIActionManager and lives and dies with it; it is
// given, at construction, the other parts and the pieces of the controller
// it uses (values, sounds, sprites, lists), and includes nothing of the
// controller. Parts are never copied.
class CHudPart {
public:
    CHudPart() = default;
    CHudPart(const CHudPart&) = delete;
    CHudPart& operator=(const CHudPart&) = delete;

protected:
    ~CHudPart() = default;
};
