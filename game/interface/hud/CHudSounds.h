#pragma once
// CHudSounds: the interface's sounds, loaded once by the HUD controller and
// shared with the parts that play them (markers, certificates, messages).
// An entry that did not load is null and stays silent.
#include <memory>

class TSound;

struct CHudSounds {
    std::shared_ptr<TSound> click;
    std::shared_ptr<TSound> coin;
    std::shared_ptr<TSound> money;
    std::shared_ptr<TSound> message;
    std::shared_ptr<TSound> congratulations;
};
