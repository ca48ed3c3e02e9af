// The garden's own time source and the installed one.
#include "game/world/screen/CGardenTime.h"

#include "game/world/screen/CGameWindowState.h"

namespace {

class CStateGardenTime final : public CGardenTime {
public:
    int32_t GetGameClock() override {
        const CGameWindowState* state = CGameWindowState::Instance();
        return state ? state->gameClock : 0;
    }
    int32_t GetFrameTime() override {
        const CGameWindowState* state = CGameWindowState::Instance();
        return state ? state->frameTime : 0;
    }
    int32_t RandomInt(int32_t lo, int32_t hi) override { return CGameWindowState::RandomInt(lo, hi); }
};

CStateGardenTime gStateTime;
CGardenTime* gInstalled = nullptr;

}  // namespace

CGardenTime& CGardenTime::Get() { return gInstalled ? *gInstalled : static_cast<CGardenTime&>(gStateTime); }

void CGardenTime::Set(CGardenTime* time) { gInstalled = time; }
