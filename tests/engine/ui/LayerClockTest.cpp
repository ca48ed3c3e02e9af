// A layer's clock outlives the layer while a task still follows it: a
// sprite made while a modal layer is on top takes that layer's clock (as the
// game's sprites do) and its script keeps running after the layer is
// popped and deleted.
#include <memory>
#include <string>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TEvent.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TTask.h"
#include "engine/media/TAnimatedSprite.h"
#include "engine/media/TAnimatedTexture.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"
#include "tests/engine/media/ImageFixture.h"

namespace {

uint32_t gLayerTime = 0;
uint32_t LayerTime() { return gLayerTime; }

class LayerClock : public mediatest::ImageFixture {
protected:
    void SetUp() override {
        ImageFixture::SetUp();
        gLayerTime = 1000;
        SetEngineTimeSource(&LayerTime);
        manager = new TWindowManager;
        manager->SetScript(new TWindowScript());
        screen = new TScreen;
        manager->SetRootWindow(screen);
        screen->SetSize(kWidth, kHeight);
    }
    void TearDown() override {
        delete manager;
        SetEngineTimeSource(nullptr);
        ImageFixture::TearDown();
    }

    // Two frames of the sheet, stepped every 10 ms for as long as it plays.
    std::shared_ptr<TAnimatedTexture> Blinking() {
        AddAsset("images/anim/blink.xml",
                 "<sequence><img name=\"sheet.png\"/><framelist>"
                 "<frame x=\"0\" y=\"0\" w=\"32\" h=\"32\"/><frame x=\"32\" y=\"0\" w=\"32\" h=\"32\"/>"
                 "</framelist><script>function Blink() while true do pause(10); SetCurrentFrame(1); pause(10); "
                 "SetCurrentFrame(0) end end</script></sequence>");
        return TAnimatedTexture::Get("images/anim/blink", "", "");
    }

    // A layer of that name pushed over the top one.
    TModalWindow* PushLayer(const char* name) {
        auto* layer = new TModalWindow;
        layer->SetName(name);
        manager->PushModal(layer);
        return layer;
    }
    // A sprite blinking on the layer's clock, as the game's sprites take it.
    std::shared_ptr<TAnimatedSprite> BlinkingOn(TModalWindow* layer) {
        auto sprite = TAnimatedSprite::Create(0);
        sprite->SetImage(Blinking());
        sprite->SetClock(layer->ShareClock());
        sprite->Play("Blink");
        return sprite;
    }
    // Pops the layer of that name with those over it; the next event
    // deletes them.
    void PopAndDelete(const char* name) {
        manager->DoPopModal(name);
        const TEvent move{kEventMouseMove, 0, 5, 5, 0};
        manager->HandleEvent(&move);
    }

    // Advances engine time and runs the platform's due tasks.
    void Pass(uint32_t ms) {
        gLayerTime += ms;
        TPlatform::Get()->GetTaskList()->Run(0);
    }

    TWindowManager* manager = nullptr;
    TScreen* screen = nullptr;
};

TEST_F(LayerClock, SpriteMadeUnderALayerRunsOnAfterTheLayerIsDeleted) {
    auto sprite = BlinkingOn(PushLayer("dialog"));
    Pass(10);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);

    PopAndDelete("dialog");
    ASSERT_EQ(manager->GetTopModal(), screen);
    // The script still waits on the deleted layer's clock, which runs on.
    Pass(10);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    Pass(10);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
}

// A layer popped together with the layer pushed over it (which stopped its
// clock) starts its clock on delete: a sprite made under it runs on.
TEST_F(LayerClock, ALayerPoppedWithTheLayerOverItLetsItsSpritesRunOn) {
    auto sprite = BlinkingOn(PushLayer("dialog"));
    PushLayer("question");
    Pass(10);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0) << "the layer under the question stands still";

    PopAndDelete("dialog");  // the question and the dialog
    ASSERT_EQ(manager->GetTopModal(), screen);
    Pass(10);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    Pass(10);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
}

}  // namespace
