#include "engine/ui/TLayeredWindow.h"
#include "tests/engine/ui/UiFixture.h"

using namespace uitest;
using Strings = std::vector<std::string>;

namespace {

class LayeredWindow : public UiFixture {
protected:
    Strings Shown(TLayeredWindow* w) {
        Strings out;
        for (TWindow* child : w->GetChildren())
            if (child->HasFlag(kWindowShown)) out.push_back(child->GetName().CStr());
        return out;
    }
};

TEST_F(LayeredWindow, SelectingALayerShowsOnlyItsChildren) {
    auto* layered = new TLayeredWindow(3);
    screen->AddChild(layered, true);
    Add(layered, "first", {0, 0, 10, 10});  // layer 0
    layered->SelectLayer(kAllLayers);
    Add(layered, "always", {0, 0, 10, 10});  // every layer
    layered->SelectLayer(1);
    Add(layered, "second", {0, 0, 10, 10});  // layer 1

    const std::pair<int, Strings> cases[] = {
        {0, {"always", "first"}},
        {2, {"always"}},
        {1, {"second", "always"}},
        {kAllLayers, {"always", "first"}},  // all layers shows layer 0
    };
    for (const auto& [layer, shown] : cases) {
        layered->SelectLayer(layer);
        EXPECT_EQ(Shown(layered), shown) << layer;
    }

    // Selecting the selected layer changes nothing, even after other changes.
    layered->SelectLayer(2);
    layered->FindChild("first", 1)->SetFlags(kWindowShown);
    layered->SelectLayer(2);
    EXPECT_EQ(Shown(layered), (Strings{"always", "first"}));

    // A layer that does not exist is refused.
    layered->SelectLayer(3);
    EXPECT_EQ(layered->GetSelectedLayer(), 2);
    EXPECT_TRUE(LogHas("has no layer 3"));

    // A removed child leaves every layer.
    TWindow* always = layered->FindChild("always", 1);
    layered->RemoveChild(always);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(layered->GetLayer(i).size(), i == 2 ? 0u : 1u) << i;
    delete always;
}

}  // namespace
