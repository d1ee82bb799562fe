#pragma once
// The drawing engine's executor in the page (gfx/Executor.h): the software executor
// (gfx/SoftwareExecutor.h) draws each planned frame into memory with the pixels the desktop's
// OpenGL executor gives, and the parts of the picture a frame presents are copied into the page's
// <canvas> (web/page.js puts only those rectangles). The one piece of the browser build that
// knows the drawing engine's executors.
#include <cstdint>
#include <vector>

#include "gfx/Executor.h"
#include "gfx/SoftwareExecutor.h"

namespace web {

class PageExecutor : public gfx::Executor {
public:
    PageExecutor(int width, int height);

    gfx::ExecutorTraits Traits() const override { return software_.Traits(); }
    void Execute(const gfx::DisplayList& list, const gfx::DrawingPlan& plan) override;
    std::vector<std::uint8_t> ReadPixels(const gfx::Rect& area) override { return software_.ReadPixels(area); }
    bool Damaged() override { return software_.Damaged(); }
    void Present(const std::vector<gfx::Rect>& parts) override;

    // The page's canvas lost its pixels (the browser dropped its backing store): the next frame
    // shows the whole picture again.
    void PageLostPicture() { software_.Damage(); }
    // Whether the page's picture changed since the last call.
    bool TakePictureChanged();

private:
    gfx::SoftwareExecutor software_;
    bool changed_ = false;
};

}  // namespace web
