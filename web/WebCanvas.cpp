/*
 * Each flip or repeated frame runs the software canvas's own step, then copies the areas it
 * reports as shown into the page's canvas, recording whether any area changed.
 */
#include "web/WebCanvas.h"

#include "web/PageBridge.h"

namespace web {

WebCanvas::WebCanvas(int width, int height) : gfx::SoftwareCanvas(width, height, true) {}

void WebCanvas::Flip(int sync) {
    gfx::SoftwareCanvas::Flip(sync);
    repeated_ = false;
    CopyChangesToPage();
}

bool WebCanvas::RepeatFrame(int sync) {
    repeated_ = gfx::SoftwareCanvas::RepeatFrame(sync);
    // A frame that is not repeated copies nothing, so it reports no change.
    changed_ = false;
    if (repeated_) CopyChangesToPage();
    return repeated_;
}

void WebCanvas::CopyChangesToPage() {
    const gfx::Image& picture = Shown();
    const std::vector<gfx::Rect> areas = TakeShownAreas();
    changed_ = !areas.empty();
    page::Present(picture.rgba.data(), picture.width, picture.height, areas);
}

}  // namespace web
