/*
 * Keeps, for each layer, a list of child windows, and shows only the children of the selected
 * layer. AddChild files each new child under the selected layer, or under every layer while all
 * are selected. RemoveChild drops the child from all lists. SelectLayer hides every child, then
 * shows the chosen layer's list.
 */
#include "engine/ui/TLayeredWindow.h"

#include "engine/foundation/TLog.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowSpider.h"

// The address of ClassId itself is the id, unique to this class.
TClassId TLayeredWindow::ClassId() { return reinterpret_cast<TClassId>(&TLayeredWindow::ClassId); }

TLayeredWindow::TLayeredWindow(uint32_t layerCount) : mLayerCount(layerCount), mLayers(layerCount) {}

TLayeredWindow::~TLayeredWindow() { mLayers.clear(); }

const char* TLayeredWindow::GetClassName() const { return "TLayeredWindow"; }

bool TLayeredWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

bool TLayeredWindow::AddChild(TWindow* child, bool initialise) {
    if (!TWindow::AddChild(child, initialise)) return false;
    if (mSelectedLayer == kAllLayers) {
        // Pushed to the front, so each layer lists its newest child first.
        for (auto& layer : mLayers) layer.push_front(child);
    } else if (mSelectedLayer >= 0 && uint32_t(mSelectedLayer) < mLayerCount) {
        mLayers[uint32_t(mSelectedLayer)].push_front(child);
    }
    return true;
}

TWindow* TLayeredWindow::RemoveChild(TWindow* child) {
    TWindow* previous = TWindow::RemoveChild(child);
    for (auto& layer : mLayers) layer.remove(child);
    return previous;
}

void TLayeredWindow::SelectLayer(int32_t layer) {
    if (layer == mSelectedLayer) return;
    // An invalid layer is logged and the current selection and visibility stay unchanged.
    if (layer < kAllLayers || (layer >= 0 && uint32_t(layer) >= mLayerCount) ||
        (layer == kAllLayers && mLayerCount == 0)) {
        Log("ERROR: TLayeredWindow::SelectLayer: window '%s' has no layer %d (it has %u)", GetName().CStr(), layer,
            mLayerCount);
        return;
    }
    mSelectedLayer = layer;
    TWindowClearFlags hide(~kWindowShown, false);
    VisitChildren(&hide);
    // Selecting all layers shows layer 0's list.
    for (TWindow* child : mLayers[layer == kAllLayers ? 0 : uint32_t(layer)]) SetWindowShown(child, true);
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
}
