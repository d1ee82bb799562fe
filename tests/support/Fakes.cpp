#include "support/Fakes.h"

namespace fake {

// ---------------- RecordingCanvas ----------------

void RecordingCanvas::Cls() { calls.push_back({DrawCall::Cls, 0, 0, 0, 0, false, {}, state_}); }

void RecordingCanvas::DrawLine(float x1, float y1, float x2, float y2, bool lastPixel) {
    calls.push_back({DrawCall::Line, x1, y1, x2, y2, lastPixel, {}, state_});
}

void RecordingCanvas::DrawRect(float x, float y, float w, float h) {
    calls.push_back({DrawCall::Rect, x, y, w, h, false, {}, state_});
}

void RecordingCanvas::DrawText(const std::string& utf8, float x, float y) {
    calls.push_back({DrawCall::Text, x, y, 0, 0, false, utf8, state_});
}

void RecordingCanvas::DrawImageRect(const gfx::Image&, gfx::Rect, float x, float y, float w, float h) {
    calls.push_back({DrawCall::Image, x, y, w, h, false, {}, state_});
}

gfx::Image RecordingCanvas::GrabPixmap(int x, int y, int w, int h) {
    calls.push_back({DrawCall::Grab, float(x), float(y), float(w), float(h), false, {}, state_});
    gfx::Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    image.id = gfx::Image::NextId();
    return image;
}

void RecordingCanvas::Flip(int) {
    ++flips;
    calls.push_back({DrawCall::Flip, 0, 0, 0, 0, false, {}, state_});
}

std::vector<DrawCall> RecordingCanvas::Of(DrawCall::Op op) const {
    std::vector<DrawCall> out;
    for (const auto& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

std::vector<std::string> RecordingCanvas::Texts() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.op == DrawCall::Text) out.push_back(c.text);
    return out;
}

bool RecordingCanvas::HasText(const std::string& text) const {
    for (const auto& c : calls)
        if (c.op == DrawCall::Text && c.text == text) return true;
    return false;
}

// ---------------- FakeDialogs ----------------

std::string FakeDialogs::RequestFile(const std::string& title, const std::string& filter, bool save,
                                     const std::string& path) {
    requests.push_back({title, filter, path, save});
    if (answers.empty()) return "";
    std::string a = answers.front();
    answers.pop_front();
    return a;
}

void FakeDialogs::Notify(const std::string& text, bool) { notices.push_back(text); }

}  // namespace fake
