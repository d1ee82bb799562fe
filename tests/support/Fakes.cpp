#include "support/Fakes.h"

#include <chrono>
#include <thread>

namespace fake {

// ---------------- CountingCanvas, SteadyClock ----------------

gfx::Image CountingCanvas::GrabPixmap(int, int, int w, int h) {
    ++calls;
    gfx::Image image;
    image.width = w > 0 ? w : 0;
    image.height = h > 0 ? h : 0;
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    image.id = gfx::Image::NextId();
    return image;
}

std::uint32_t SteadyClock::Millisecs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::Delay(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---------------- RecordingCanvas ----------------

// Every call is written in place at the end of the record: whole frames of the application (the
// fuzz targets run millions) make hundreds of calls each, and a call built aside and then moved in
// costs twice.
DrawCall& RecordingCanvas::Record(DrawCall::Op op) {
    DrawCall& call = calls.emplace_back();
    call.op = op;
    call.state = state_;
    return call;
}

void RecordingCanvas::Cls() { Record(DrawCall::Cls); }

void RecordingCanvas::DrawLine(float x1, float y1, float x2, float y2, bool lastPixel) {
    DrawCall& call = Record(DrawCall::Line);
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    call.lastPixel = lastPixel;
}

void RecordingCanvas::DrawRect(float x, float y, float w, float h) {
    DrawCall& call = Record(DrawCall::Rect);
    call.x1 = x;
    call.y1 = y;
    call.x2 = w;
    call.y2 = h;
}

void RecordingCanvas::DrawText(const std::string& utf8, float x, float y) {
    DrawCall& call = Record(DrawCall::Text);
    call.x1 = x;
    call.y1 = y;
    call.text = utf8;
}

void RecordingCanvas::DrawImageRect(const gfx::Image& image, gfx::Rect src, float x, float y, float w, float h) {
    DrawCall& call = Record(DrawCall::Image);
    call.x1 = x;
    call.y1 = y;
    call.x2 = w;
    call.y2 = h;
    call.image = image.id;
    call.source = src;
}

gfx::Image RecordingCanvas::GrabPixmap(int x, int y, int w, int h) {
    DrawCall& call = Record(DrawCall::Grab);
    call.x1 = float(x);
    call.y1 = float(y);
    call.x2 = float(w);
    call.y2 = float(h);
    gfx::Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    image.id = gfx::Image::NextId();
    return image;
}

void RecordingCanvas::Flip(int) {
    ++flips;
    Record(DrawCall::Flip);
}

bool RecordingCanvas::RepeatFrame(int) {
    if (!keepsPicture) return false;
    // A test clears the record between frames, so anything after its last Flip is this frame's.
    if (!calls.empty() && calls.back().op != DrawCall::Flip) return false;
    ++repeats;
    return true;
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
