#pragma once
// A modal layer on the root screen, pushed, into which the text tests put
// text windows and fields made from creation tables.
#include <string>

#include "tests/engine/ui/UiFixture.h"

namespace uitest {

template <class T>
class TextWindowFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        layer = new TModalWindow;
        layer->SetName("layer");
        screen->AddChild(layer, true);
        layer->SetSize(640, 480);
        manager->PushModal(layer);
    }

    // A window of the class, added to the parent (the layer by default) and
    // initialised from a creation table with the keys.
    T* Make(const std::string& keys, TWindow* parent = nullptr) {
        T* window = new T();
        (parent ? parent : layer)->AddChild(window, true);
        window->Init(Style("{" + keys + "}"));
        return window;
    }

    TModalWindow* layer = nullptr;
};

}  // namespace uitest
