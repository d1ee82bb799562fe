/*
 * Wraps the software executor for the page: drawing, reading and damage go to it unchanged.
 * Present also copies the presented rectangles, clipped to the picture, into the page and records
 * that the picture changed.
 */
#include "web/PageExecutor.h"

#include <utility>

#include "web/PageBridge.h"

namespace web {

PageExecutor::PageExecutor(int width, int height) : software_(width, height, true) {}

void PageExecutor::Execute(const gfx::DisplayList& list, const gfx::DrawingPlan& plan) {
    software_.Execute(list, plan);
}

void PageExecutor::Present(const std::vector<gfx::Rect>& parts) {
    software_.Present(parts);
    const gfx::Image& picture = software_.Shown();
    std::vector<gfx::Rect> shown;
    for (const gfx::Rect& part : parts) {
        // Parts are clipped to the picture, so {990,0,20,20} on a 1000-wide picture becomes
        // {990,0,10,20}, and parts wholly outside are dropped.
        const gfx::Rect inside = gfx::Intersect(part, gfx::Rect{0, 0, picture.width, picture.height});
        if (!inside.Empty()) shown.push_back(inside);
    }
    if (shown.empty()) return;
    changed_ = true;
    page::Present(picture.rgba.data(), picture.width, picture.height, shown);
}

bool PageExecutor::TakePictureChanged() { return std::exchange(changed_, false); }

}  // namespace web
