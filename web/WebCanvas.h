#pragma once
// The program's canvas in the page: the software executor draws every frame into memory with the
// pixels the desktop's OpenGL executor gives, and the parts of the picture a frame changed are
// copied into the page's <canvas> (web/page.js puts only those rectangles). The one piece of the
// browser build that knows the drawing engine's canvas classes.
#include "gfx/SoftwareCanvas.h"

namespace web {

class WebCanvas : public gfx::SoftwareCanvas {
public:
    WebCanvas(int width, int height);

    // The browser paces the frames (web/PageLoop.h): both present at once, whatever `sync` asks.
    void Flip(int sync) override;
    bool RepeatFrame(int sync) override;

    // Whether the last frame showed the last picture again, drawing nothing: it changed nothing.
    bool LastFrameRepeated() const { return repeated_; }
    // Whether the last frame changed the picture on the page.
    bool LastFrameChangedPicture() const { return changed_; }
    // The page's canvas lost its pixels (the browser dropped its backing store): the next frame
    // copies the whole picture again.
    void PageLostPicture() { Damage(); }

private:
    void CopyChangesToPage();
    bool repeated_ = false;
    bool changed_ = false;
};

}  // namespace web
