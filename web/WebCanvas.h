#pragma once
// The program's canvas in the page. The drawing engine's canvas (gfx/RetainedCanvas.h) records and
// plans each frame; the software executor (gfx/SoftwareExecutor.h) draws it into memory with the
// pixels the desktop's OpenGL executor gives; the parts of the picture a frame presents are copied
// into the page's <canvas> (web/page.js puts only those rectangles). The one piece of the browser
// build that knows the drawing engine's classes.
#include <cstdint>
#include <vector>

#include "gfx/RetainedCanvas.h"
#include "gfx/SoftwareExecutor.h"

namespace web {

// The software executor, with what it presents copied to the page.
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

// The canvas, noting whether each frame showed the last picture again. The browser paces the
// frames (web/PageLoop.h): a flip presents at once, whatever its `sync` asks.
class WebCanvas : public gfx::RetainedCanvas {
public:
    explicit WebCanvas(PageExecutor& executor) : gfx::RetainedCanvas(executor) {}

    void Flip(int sync) override;
    bool RepeatFrame(int sync) override;
    // Whether the last frame showed the last picture again, drawing nothing: it changed nothing.
    bool LastFrameRepeated() const { return repeated_; }

private:
    bool repeated_ = false;
};

}  // namespace web
