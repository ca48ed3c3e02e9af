// CItem: base construction and teardown.
#include "game/world/items/CItem.h"

CItem::CItem() = default;

CItem::~CItem() {
    if (forgetOnDestroy) forgetOnDestroy(this);
    ReleaseSprites();
    visitedCells.clear();
    visitedCells.shrink_to_fit();
}
