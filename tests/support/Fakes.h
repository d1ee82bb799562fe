#pragma once
// Test doubles for every platform interface, for the tests, the fuzz targets and the benchmarks:
// a canvas that records each drawing call with the state it was made in (or, for timing, one
// that draws nothing and only counts them), input scripted frame by frame, a clock that only
// moves when told (or the real steady clock, for timing), and services that capture what the
// program says and answer what a test decides.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gfx/Canvas.h"
#include "platform/FramePacer.h"
#include "platform/InputStateInput.h"
#include "platform/Services.h"

namespace fake {

struct DrawCall {
    enum Op { Cls, Line, Rect, Text, Image, Grab, Flip } op = Cls;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; rect/text/image position and size
    bool lastPixel = false;
    std::string text;
    gfx::DrawState state;  // the state the call was made in
    std::uint64_t image = 0;  // Image: which one (its id), and the part of it drawn
    gfx::Rect source;
};

class RecordingCanvas : public gfx::Canvas {
public:
    RecordingCanvas() : gfx::Canvas(1000, 500) {}
    void Cls() override;
    void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel) override;
    void DrawRect(float x, float y, float w, float h) override;
    void DrawText(const std::string& utf8, float x, float y) override;
    void DrawImageRect(const gfx::Image& image, gfx::Rect src, float x, float y, float w, float h) override;
    gfx::Image GrabPixmap(int x, int y, int w, int h) override;
    // Paced by `pacer` when it is set and sync is -1.
    void Flip(int sync) override;
    // Refused unless `keepsPicture` is set; refused too when something was drawn since the last
    // Flip. Counted in `repeats`, nothing recorded; paced as Flip.
    bool RepeatFrame(int sync) override;
    plat::FramePacer* Pacer() override { return pacer; }

    std::vector<DrawCall> calls;
    void Clear() { calls.clear(); }
    std::vector<DrawCall> Of(DrawCall::Op op) const;
    std::vector<std::string> Texts() const;
    bool HasText(const std::string& text) const;
    // The calls since the last Clear as one number: their kind, places, texts, images and every
    // part of the state each was made in. Two records with the same fingerprint draw the same.
    std::uint64_t Fingerprint() const;
    int flips = 0;
    bool keepsPicture = false;  // whether the canvas offers to show its last picture again
    int repeats = 0;
    // Pacing as the window's canvas does it, over a fake clock; off unless set.
    plat::FramePacer* pacer = nullptr;
    // When set, the clock's time of every Flip, after its pacing: when the frame was shown. A
    // Flip's drawing then takes `drawMs` of the clock's time, before the pacing.
    plat::Clock* clock = nullptr;
    int drawMs = 0;
    std::vector<std::uint32_t> shownAt;

private:
    DrawCall& Record(DrawCall::Op op);
};

// Draws nothing: timing the application's own work, every drawing call counts one.
class CountingCanvas : public gfx::Canvas {
public:
    CountingCanvas() : gfx::Canvas(1000, 500) {}
    void Cls() override { ++calls; }
    void DrawLine(float, float, float, float, bool) override { ++calls; }
    void DrawRect(float, float, float, float) override { ++calls; }
    void DrawText(const std::string&, float, float) override { ++calls; }
    void DrawImageRect(const gfx::Image&, gfx::Rect, float, float, float, float) override { ++calls; }
    gfx::Image GrabPixmap(int x, int y, int w, int h) override;
    // Presents nothing and never waits: frames run back to back.
    void Flip(int) override { ++calls; }

    long long calls = 0;
};

// The real monotonic clock and the thread's real processor time; Delay really sleeps.
class SteadyClock : public plat::Clock {
public:
    std::uint32_t Millisecs() override;
    void Delay(int ms) override;
    std::uint64_t ThreadMicros() override;
};

// Both times move only when told: the processor time never moves by itself, so no work is ever
// found to have taken too long unless a test charges it (`threadMicros`), or makes every reading
// find more of it used (`microsPerReading`: a machine on which whatever was done since the last
// reading took that long).
class FakeClock : public plat::Clock {
public:
    std::uint32_t Millisecs() override { return now; }
    void Delay(int ms) override {
        delays.push_back(ms);
        if (ms > 0) now += static_cast<std::uint32_t>(ms);
    }
    std::uint64_t ThreadMicros() override {
        threadMicros += microsPerReading;
        return threadMicros;
    }
    void Advance(std::uint32_t ms) { now += ms; }
    std::uint32_t now = 100000;
    std::vector<int> delays;
    std::uint64_t threadMicros = 0;
    std::uint64_t microsPerReading = 0;
};

// Input that a test scripts between frames. The scripted events go through the same
// bookkeeping as the window's (plat::InputState), so down states, hits, modifiers and the
// kit's keystroke stream follow the real rules: a key reads as down in a frame when it is held
// at the poll or was pressed since the previous one.
class ScriptedInput : public plat::InputStateInput {
public:
    void Poll() override { state_.EndOfEvents(); }

    // Waiting lets the fake clock's time pass, as the real wait does: up to the first of
    // `arrivals` when it comes within the timeout (its events are scripted then), or the whole
    // timeout. A wait without limit and without an arrival returns at once and is counted in
    // `endlessWaits` (the real program would sleep until the user does something). Every
    // timeout is noted in `waits`. Without a clock, or with `canWait` off, the input cannot wait.
    bool CanWait() const override { return clock != nullptr && canWait; }
    bool WaitForEvent(int timeoutMs) override;
    struct Arrival {
        std::uint32_t at;                            // the clock's time when it comes
        std::function<void(ScriptedInput&)> events;  // scripted then
    };
    std::deque<Arrival> arrivals;  // in the order of their times
    // Scripts the events of the arrivals whose time has come; for a test that runs frames
    // without waits in between.
    void ArriveDue();
    FakeClock* clock = nullptr;
    bool canWait = true;
    std::vector<int> waits;
    int endlessWaits = 0;

    // ---- scripting, read by the next frame ----
    void Press(int vk) { state_.KeyPressed(vk, false); }  // goes down and stays down
    void Release(int vk) { state_.KeyReleased(vk); }
    void Tap(int vk) {  // down and up again before the next poll
        Press(vk);
        Release(vk);
    }
    void Type(const std::string& utf8) { state_.TextTyped(utf8); }
    void MoveTo(int x, int y) { state_.PointerMoved(x, y); }
    void ButtonDown(int button) { state_.ButtonPressed(button); }
    void ButtonUp(int button) { state_.ButtonReleased(button); }
    void Click(int button) {  // down and up before the next poll
        ButtonDown(button);
        ButtonUp(button);
    }
    void Wheel(int notches) { state_.WheelTurned(notches); }
    void Close() { state_.CloseRequested(); }
};

class CapturedOutput : public plat::Output {
public:
    void Line(std::string utf8) override { lines.push_back(std::move(utf8)); }
    std::vector<std::string> lines;
};

class FakeDialogs : public plat::Dialogs {
public:
    std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                            const std::string& path) override;
    void Notify(const std::string& text, bool serious) override;

    std::deque<std::string> answers;  // what RequestFile returns, in order ("" when none left)
    struct Request { std::string title, filter, path; bool save; };
    std::vector<Request> requests;
    std::vector<std::string> notices;
};

class FakeClipboard : public plat::Clipboard {
public:
    FakeClipboard(std::string* shared, const bool* unreadable, const bool* refusing)
        : text_(shared), unreadable_(unreadable), refusing_(refusing) {}
    bool SetText(const std::string& utf8) override {
        if (*refusing_) return false;
        *text_ = utf8;
        return true;
    }
    std::optional<std::string> Text() override {
        if (*unreadable_) return std::nullopt;
        return *text_;
    }

private:
    std::string* text_;
    const bool* unreadable_;
    const bool* refusing_;
};

class FakeClipboards : public plat::ClipboardFactory {
public:
    std::unique_ptr<plat::Clipboard> Create() override {
        ++created;
        return std::make_unique<FakeClipboard>(&text, &unreadable, &refusing);
    }
    std::string text;  // the system clipboard
    bool unreadable = false;  // its owner does not answer
    bool refusing = false;    // a copy cannot be offered (too large, no memory)
    int created = 0;
};

// The services of a platform, without its canvas and clock.
struct Services {
    ScriptedInput input;
    CapturedOutput out;
    FakeDialogs dialogs;
    FakeClipboards clipboards;
};

// All fakes together (tests/support/AppRig.h hands them to an application).
struct Rig : Services {
    Rig() { input.clock = &clock; }
    RecordingCanvas canvas;
    FakeClock clock;
};

}  // namespace fake
