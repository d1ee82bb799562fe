/*
 * Implements the test fakes. CountingCanvas counts pixmap grabs and SteadyClock tells real time.
 * RecordingCanvas appends one DrawCall per drawing call, each holding a copy of the draw state of
 * that moment. Flip and RepeatFrame use the optional clock and pacer to take simulated time, and
 * Fingerprint hashes the whole record. ScriptedInput hands out scheduled arrivals against the fake
 * clock, and FakeDialogs records each request and answers from a queue in order.
 */
#include "support/Fakes.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/ThreadTime.h"

namespace fake {

// ---------------- CountingCanvas, SteadyClock ----------------

gfx::Image CountingCanvas::GrabPixmap(int, int, int w, int h) {
    ++calls;
    gfx::Image image;
    // Negative sizes become 0, so the pixel buffer size below is never formed from a negative
    // count.
    image.width = w > 0 ? w : 0;
    image.height = h > 0 ? h : 0;
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    // Each grab gets a fresh id, so images can be told apart by id alone.
    image.id = gfx::Image::NextId();
    return image;
}

std::uint32_t SteadyClock::Millisecs() {
    using namespace std::chrono;
    // The count is cut to 32 bits and wraps, like the other 32-bit millisecond values here.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::Delay(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::uint64_t SteadyClock::ThreadMicros() { return plat::ThreadProcessorMicros(); }

// ---------------- RecordingCanvas ----------------

// Every call is written in place at the end of the record: whole frames of the application (the
// fuzz targets run millions) make hundreds of calls each, and a call built aside and then moved in
// costs twice.
DrawCall& RecordingCanvas::Record(DrawCall::Op op) {
    // The reference is filled in at once by the caller. A later Record may reallocate the vector,
    // which would make the reference invalid.
    DrawCall& call = calls.emplace_back();
    call.op = op;
    // The state is copied at the moment of recording, so later state changes do not alter calls
    // already made.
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
    // For a rectangle, x2 and y2 hold the width and height, not a corner.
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
    // Grabbed pixels are all 255, unlike the zeros of CountingCanvas.
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    image.id = gfx::Image::NextId();
    return image;
}

void RecordingCanvas::Flip(int sync) {
    ++flips;
    Record(DrawCall::Flip);
    // The simulated draw time passes on the clock before pacing, so shownAt records the time after
    // both.
    if (clock && drawMs > 0) clock->Delay(drawMs);
    if (pacer && sync == -1) pacer->Pace();
    if (clock) shownAt.push_back(clock->Millisecs());
}

bool RecordingCanvas::RepeatFrame(int sync) {
    // A canvas that does not keep its picture can never repeat a frame.
    if (!keepsPicture) return false;
    // A test clears the record between frames, so anything after its last Flip is this frame's.
    if (!calls.empty() && calls.back().op != DrawCall::Flip) return false;
    ++repeats;
    if (pacer && sync == -1) pacer->Pace();
    return true;
}

namespace {

// Each value mixed in as a whole word: a frame's record has thousands of calls, and the tests
// that check every frame fingerprint every one.
class Hash {
public:
    void Add(std::uint64_t v) {
        // Each Add folds into value_ shifted copies of the previous value, so the same words in
        // another order give another result.
        value_ ^= v + 0x9e3779b97f4a7c15ull + (value_ << 6) + (value_ >> 2);
        value_ *= 0xff51afd7ed558ccdull;
        value_ ^= value_ >> 32;
    }
    // The int goes through uint32 so that −1 hashes as 0xffffffff and not as a sign-extended
    // 64-bit value.
    void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
    void Add(bool v) { Add(static_cast<std::uint64_t>(v)); }
    void Add(float v) {
        std::uint32_t bits;
        // Floats hash by bit pattern, so 0.0 and −0.0 differ, and a NaN hashes by its bits.
        std::memcpy(&bits, &v, sizeof bits);
        Add(static_cast<std::uint64_t>(bits));
    }
    // A pointer hashes by address, so a fingerprint is comparable only within one process.
    void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void Add(const std::string& text) {
        // The length goes in first because the last word is zero-padded. Without it, a text with
        // trailing zero bytes would hash like the shorter text.
        Add(static_cast<std::uint64_t>(text.size()));
        for (std::size_t k = 0; k < text.size(); k += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + k, std::min<std::size_t>(8, text.size() - k));
            Add(word);
        }
    }
    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 0;
};

}  // namespace

// Every field of each call and of its draw state goes in, so two records with the same fingerprint
// almost surely match.
std::uint64_t RecordingCanvas::Fingerprint() const {
    Hash hash;
    for (const DrawCall& c : calls) {
        hash.Add(static_cast<int>(c.op));
        for (float v : {c.x1, c.y1, c.x2, c.y2}) hash.Add(v);
        hash.Add(c.lastPixel);
        hash.Add(c.text);
        hash.Add(c.image);
        for (int v : {c.source.x, c.source.y, c.source.w, c.source.h}) hash.Add(v);
        const gfx::DrawState& s = c.state;
        for (int v : {s.r, s.g, s.b, s.clsR, s.clsG, s.clsB, s.viewport.x, s.viewport.y, s.viewport.w, s.viewport.h,
                      s.clip.x, s.clip.y, s.clip.w, s.clip.h})
            hash.Add(v);
        for (float v : {s.alpha, s.lineWidth}) hash.Add(v);
        hash.Add(static_cast<const void*>(s.font));
    }
    return hash.Value();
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

bool ScriptedInput::WaitForEvent(int timeoutMs) {
    waits.push_back(timeoutMs);
    // Events already pending return at once, without moving the clock.
    if (state_.Pending()) return true;
    const std::uint32_t now = clock ? clock->now : 0;
    if (!arrivals.empty() &&
        (timeoutMs < 0 || static_cast<std::int32_t>(arrivals.front().at - now) <= timeoutMs)) {
        // The clock jumps forward only to an arrival still in the future; one already due leaves
        // it as it is.
        if (clock && static_cast<std::int32_t>(arrivals.front().at - now) > 0) clock->now = arrivals.front().at;
        ArriveDue();
        return true;
    }
    if (timeoutMs < 0) {
        // An endless wait with nothing scheduled is counted and returns, instead of hanging the
        // test.
        ++endlessWaits;
        return false;
    }
    // The wait timed out, so the full timeout passes on the clock.
    if (clock) clock->Advance(static_cast<std::uint32_t>(timeoutMs));
    return false;
}

void ScriptedInput::ArriveDue() {
    const std::uint32_t now = clock ? clock->now : 0;
    while (!arrivals.empty() && static_cast<std::int32_t>(arrivals.front().at - now) <= 0) {
        // The arrival is copied and popped before its events run, so those events may schedule
        // further arrivals.
        const Arrival arrival = arrivals.front();
        arrivals.pop_front();
        arrival.events(*this);
    }
}

// ---------------- FakeDialogs ----------------

std::string FakeDialogs::RequestFile(const std::string& title, const std::string& filter, bool save,
                                     const std::string& path) {
    // Every request is recorded, even one that finds no answer queued and gets an empty string.
    requests.push_back({title, filter, path, save});
    if (answers.empty()) return "";
    std::string a = answers.front();
    answers.pop_front();
    return a;
}

// Only the text is kept; the flag is ignored.
void FakeDialogs::Notify(const std::string& text, bool) { notices.push_back(text); }

}  // namespace fake
