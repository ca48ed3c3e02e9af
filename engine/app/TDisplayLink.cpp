// The platform's view of the display back end (TPlatformData) once it
// exists: device state and recovery, modes, mouse and cursor images.
#include "engine/app/TEngineAssembly.h"
#include "engine/foundation/TDisplayHandler.h"
#include "engine/foundation/TLog.h"
#include "engine/media/TNbMiniVecDraw.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TTexture.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowManager.h"

namespace {

class TPlatformDataLink : public TDisplayHandler {
public:
    bool IsDeviceReady() override { return Data()->IsDeviceReady(); }
    void Restore() override { Data()->Restore(); }
    void ResetWorkingCount() override { Data()->ResetWorkingCount(); }

    bool SetDisplay(int width, int height, bool fullScreen, bool hosted) override {
        Data()->SetDisplay(width, height, fullScreen, false, false, hosted);
        return Data()->IsDeviceReady();
    }
    bool IsFullScreen() override { return Data()->IsFullScreen(); }
    bool SetFullScreen(bool fullScreen) override { return Data()->SetFullScreen(fullScreen); }
    int GetWidth() override {
        int width = 0;
        Data()->GetDisplayMode(&width, nullptr, nullptr);
        return width;
    }
    int GetHeight() override {
        int height = 0;
        Data()->GetDisplayMode(nullptr, &height, nullptr);
        return height;
    }
    void GetViewportSize(int* width, int* height) override {
        TRect viewport = Data()->GetViewport();
        *width = viewport.right - viewport.left;
        *height = viewport.bottom - viewport.top;
    }
    void CalibrateTexelOffset() override { Data()->CalibrateTexelOffset(); }
    void OnOutOfVideoMemory() override { Data()->OutOfVideoMemory(); }
    // The vector-font rasteriser, calibrated on the new device; then the
    // root window's rectangle starts transparent black.
    void OnFirstDisplay() override {
        TNbMiniVecDraw::Create();
        TWindowManager* manager = TWindowManager::Get();
        TWindow* root = manager ? manager->GetRootWindow() : nullptr;
        if (root == nullptr) return;
        const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        TRenderer::Get()->FillRect(root->GetRect(), clear, nullptr);
    }
    void ResetClipRect(int width, int height) override {
        TRenderer* renderer = TRenderer::Get();
        renderer->PopClipRect();
        renderer->PushClipRect(TRect(0, 0, width, height));
    }
    void ToggleStatistics() override {
        if (TRenderer* renderer = TRenderer::Peek()) renderer->ToggleStatsOverlay();
        // The overlay is drawn at the end of a draw pass: show or hide it now.
        if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
    }
    void ReadDesktopMode() override { Data()->UpdateDesktopMode(); }
    void SetVSync(bool on) override { Data()->SetVSync(on); }

    void MapMousePoint(int* x, int* y) override {
        Data()->UpdateWindowBounds();
        win::POINT p = Data()->MapClientPoint(win::POINT{*x, *y});
        *x = p.x;
        *y = p.y;
    }
    // The window may have moved since the last mouse move (the display set-up
    // centres it, the user drags it): its bounds are read again first.
    void GetMousePosition(int* x, int* y) override {
        Data()->UpdateWindowBounds();
        win::POINT p = Data()->GetMousePosition();
        *x = p.x;
        *y = p.y;
    }
    void EraseMouseImage() override { Data()->EraseMouseImage(); }
    // The back end always decides the cursor itself (shown or hidden).
    bool RefreshCursor() override {
        Data()->RefreshCursor();
        return true;
    }
    // The platform hands on what TPlatform::SetCursor was given: a texture.
    void SetMouseTexture(std::shared_ptr<TAsset> image, int hotX, int hotY, int slot) override {
        Data()->SetMouseTexture(AssetCast<TTexture>(image), hotX, hotY, slot == 1);
    }
    void SetHardwareCursor(bool hardware) override { Data()->SetHardwareCursor(hardware); }
    std::shared_ptr<TAsset> LoadTexture(TString name) override { return TTexture::Get(name); }

private:
    static TPlatformData* Data() { return TPlatformData::Get(); }
};

TPlatformDataLink gLink;

}  // namespace

TDisplayHandler* GetPlatformDataLink() { return TPlatformData::Get() ? &gLink : nullptr; }
