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

void RecordingCanvas::DrawImageRect(const plat::Image&, plat::Rect, float x, float y, float w, float h) {
    calls.push_back({DrawCall::Image, x, y, w, h, false, {}, state_});
}

plat::Image RecordingCanvas::GrabPixmap(int x, int y, int w, int h) {
    calls.push_back({DrawCall::Grab, float(x), float(y), float(w), float(h), false, {}, state_});
    plat::Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    image.id = plat::Image::NextId();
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

// ---------------- ScriptedInput ----------------

void ScriptedInput::Press(int vk) {
    held_.insert(vk);
    pressedSincePoll_.insert(vk);
    ++pendingHits_[vk];
    strokesPending_.push_back({plat::KeyStroke::Press, vk, false, {}});
}

void ScriptedInput::Release(int vk) {
    if (held_.erase(vk)) releasedSincePoll_.insert(vk);
}

void ScriptedInput::Tap(int vk) {
    Press(vk);
    Release(vk);
}

void ScriptedInput::Type(const std::string& utf8) {
    strokesPending_.push_back({plat::KeyStroke::Text, 0, false, utf8});
}

void ScriptedInput::ButtonDown(int button) {
    buttonsHeld_.insert(button);
    buttonsPressedSincePoll_.insert(button);
    ++pendingButtonHits_[button];
}

void ScriptedInput::ButtonUp(int button) {
    if (buttonsHeld_.erase(button)) buttonsReleasedSincePoll_.insert(button);
}

void ScriptedInput::Click(int button) {
    ButtonDown(button);
    ButtonUp(button);
}

void ScriptedInput::Poll() {
    downThisFrame_ = held_;
    downThisFrame_.insert(pressedSincePoll_.begin(), pressedSincePoll_.end());
    downThisFrame_.insert(releasedSincePoll_.begin(), releasedSincePoll_.end());
    pressedSincePoll_.clear();
    releasedSincePoll_.clear();
    buttonsDownThisFrame_ = buttonsHeld_;
    buttonsDownThisFrame_.insert(buttonsPressedSincePoll_.begin(), buttonsPressedSincePoll_.end());
    buttonsDownThisFrame_.insert(buttonsReleasedSincePoll_.begin(), buttonsReleasedSincePoll_.end());
    buttonsPressedSincePoll_.clear();
    buttonsReleasedSincePoll_.clear();
    for (auto& [k, n] : pendingHits_) hits_[k] += n;
    pendingHits_.clear();
    for (auto& [b, n] : pendingButtonHits_) buttonHits_[b] += n;
    pendingButtonHits_.clear();
    wheelSpeed_ += wheelPending;
    wheelPending = 0;
    if (closePending) close_ = true;
    closePending = false;
    strokes_.insert(strokes_.end(), strokesPending_.begin(), strokesPending_.end());
    strokesPending_.clear();
}

int ScriptedInput::KeyHit(int vk) {
    auto it = hits_.find(vk);
    if (it == hits_.end()) return 0;
    int n = it->second;
    hits_.erase(it);
    return n;
}

bool ScriptedInput::KeyDown(int vk) { return downThisFrame_.count(vk) != 0; }

int ScriptedInput::MouseHit(int button) {
    auto it = buttonHits_.find(button);
    if (it == buttonHits_.end()) return 0;
    int n = it->second;
    buttonHits_.erase(it);
    return n;
}

bool ScriptedInput::MouseDown(int button) { return buttonsDownThisFrame_.count(button) != 0; }

int ScriptedInput::MouseZSpeed() {
    int w = wheelSpeed_;
    wheelSpeed_ = 0;
    return w;
}

bool ScriptedInput::AppTerminate() {
    bool c = close_;
    close_ = false;
    return c;
}

std::vector<plat::KeyStroke> ScriptedInput::TakeKeyStrokes() {
    std::vector<plat::KeyStroke> out;
    out.swap(strokes_);
    return out;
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
