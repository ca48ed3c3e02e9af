// The installed plant hooks.
#include "game/world/items/CPlantHooks.h"

CPlantHooks& CPlantHooks::Get() {
    static CPlantHooks hooks;
    return hooks;
}
