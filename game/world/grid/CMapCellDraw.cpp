// CMapCell's drawable: the reservation marker is a sprite, so its deletion
// lives apart from the cell's rules.
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"

void CMapCell::DeleteMarker() {
    delete marker;
    marker = nullptr;
}
