#pragma once
// Begins 2-D drawing for the scope unless it is already under way (the
// window manager's draw pass may have begun it), and ends only what it began.
#include "engine/media/TRenderer.h"

namespace Quel {

class Draw2d {
public:
    Draw2d() {
        TRenderer* renderer = TRenderer::Peek();
        if (renderer && !renderer->IsIn2d() && renderer->Begin2d()) mBegan = renderer;
    }
    ~Draw2d() {
        if (mBegan) mBegan->End2d();
    }
    Draw2d(const Draw2d&) = delete;
    Draw2d& operator=(const Draw2d&) = delete;

private:
    TRenderer* mBegan = nullptr;
};

}  // namespace Quel
