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
    if (repeated_) CopyChangesToPage();
    return repeated_;
}

void WebCanvas::CopyChangesToPage() {
    const gfx::Image& picture = Shown();
    page::Present(picture.rgba.data(), picture.width, picture.height, TakeShownAreas());
}

}  // namespace web
