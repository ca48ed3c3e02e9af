// The garden's reset list.
#include "game/world/GardenReset.h"

#include "game/world/commands/CHand.h"
#include "game/world/commands/CPurse.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CLakeManager.h"
#include "game/world/items/ItemCataloguePrices.h"
#include "game/world/links/CAnimalLink.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/screen/CCamera.h"
#include "game/world/stats/CStatistics.h"
#include "game/world/tutorial/CTutorialRun.h"

void ResetGarden() {
    // Each link is reset only when Get returns one; a null link is skipped.
    if (CHudLink* hud = CHudLink::Get()) hud->Reset();
    if (CVisitorLink* visitors = CVisitorLink::Get()) visitors->Reset();
    if (CAnimalLink* animals = CAnimalLink::Get()) animals->Reset();
    if (CGardenerLink* gardener = CGardenerLink::Get()) gardener->Reset();
    // The world singletons are reset after the links, whether or not any link is installed.
    CPlayerActionManager::Reset();
    CPathManager::Reset();
    CGameLogic::Reset();
    CCamera::Reset();
    CStatistics::Instance().Reset();
    CItemBuild::ResetPlacementCounters();
    CItemPlant::ResetBonus();
    CLakeManager::Reset();
    CTutorialRun::Reset();
    // The hand, purse and shop prices are reached through references, so they are reset on every
    // call.
    CHand::Get().Reset();
    CPurse::Get().Reset();
    CShopPrices::Get().Reset();
}
