#pragma once
// TLayeredWindow: a window that keeps its children in numbered layers and
// shows one layer at a time (a button keeps one layer per visual state). A
// child may belong to several layers; with the selected layer kAllLayers a
// new child joins every layer.
#include <cstdint>
#include <list>
#include <vector>

#include "engine/ui/TWindow.h"

constexpr int32_t kAllLayers = -1;

class TLayeredWindow : public TWindow {
public:
    static TClassId ClassId();

    explicit TLayeredWindow(uint32_t layerCount);
    ~TLayeredWindow() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    // The child joins the selected layer (every layer for kAllLayers).
    bool AddChild(TWindow* child, bool initialise) override;
    // The child leaves every layer.
    TWindow* RemoveChild(TWindow* child) override;

    // Shows the children of the layer (layer 0's for kAllLayers) and hides
    // the other children. Nothing when the layer is already selected; a
    // layer outside the range is refused with a log line.
    void SelectLayer(int32_t layer);
    int32_t GetSelectedLayer() const { return mSelectedLayer; }
    uint32_t GetLayerCount() const { return mLayerCount; }
    const std::list<TWindow*>& GetLayer(uint32_t layer) const { return mLayers[layer]; }

private:
    int32_t mSelectedLayer = 0;
    uint32_t mLayerCount;
    std::vector<std::list<TWindow*>> mLayers;
};
