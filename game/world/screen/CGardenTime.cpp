// The garden's own time source and the installed one.
#include "game/world/screen/CGardenTime.h"

#include "game/world/grid/GardenAccess.h"

namespace {

// The garden's own source: each call only forwards to gardenstate, which holds what the garden
// screen's tick writes.
class CStateGardenTime final : public CGardenTime {
public:
    int32_t GetGameClock() override { return gardenstate::Clock(); }
    int32_t GetFrameTime() override { return gardenstate::FrameTime(); }
    int32_t RandomInt(int32_t lo, int32_t hi) override { return gardenstate::RandomInt(lo, hi); }
};

CStateGardenTime gStateTime;
CGardenTime* gInstalled = nullptr;

}  // namespace

// A null pointer (nothing installed, or after Set(nullptr)) falls back to gStateTime, a static
// that lives for the whole program.
CGardenTime& CGardenTime::Get() { return gInstalled ? *gInstalled : static_cast<CGardenTime&>(gStateTime); }

void CGardenTime::Set(CGardenTime* time) { gInstalled = time; }
