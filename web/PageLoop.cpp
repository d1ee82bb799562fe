#include "web/PageLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "web/PageBridge.h"

namespace web {

namespace {

PageLoop* g_loop = nullptr;

// The display's refresh period at 60 frames a second. A faster display calls more often; a call
// that comes sooner than this after the last frame (less a margin for the callbacks' jitter) is
// skipped.
constexpr double kFramePeriodMs = 1000.0 / 60.0;
constexpr double kFrameJitterMs = 2.0;
// How far ahead a tip or a change of the frame-rate figure is looked for.
constexpr double kLookAheadMs = 60000.0;
// The frame-rate figure moves by a frame or two a second as the frames fall against the counter's
// one-second windows; that alone is no reason to draw.
constexpr int kRateFigureJitter = 2;

std::uint32_t ClockAt(double pageMs) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::floor(pageMs)));
}

}  // namespace

PageLoop::PageLoop(app::App& app, WebCanvas& canvas, PageExecutor& executor, PageInput& input,
                   PageDialogs& dialogs, PageClipboardBridge& clipboard)
    : app_(app), canvas_(canvas), executor_(executor), input_(input), dialogs_(dialogs), clipboard_(clipboard) {}

void PageLoop::Start() {
    g_loop = this;
    // fps 0: the browser's animation frames.
    emscripten_set_main_loop(&PageLoop::Tick, 0, 0);
}

void PageLoop::Tick() {
    if (!g_loop) return;
    const double now = emscripten_get_now();
    if (now - g_loop->lastFrame_ < kFramePeriodMs - kFrameJitterMs) return;
    g_loop->RunFrame(now);
}

bool PageLoop::FrameNow() {
    if (state_ == State::Ended || state_ == State::AwaitingMessage) return false;
    Wake();
    RunFrame(emscripten_get_now());
    return true;
}

void PageLoop::RunFrame(double now) {
    if (state_ != State::Running) return;
    lastFrame_ = now;
    bool goOn = false;
    try {
        goOn = app_.Frame();
    } catch (const std::bad_alloc&) {
        // As the desktop program ends on it, with one clear line.
        emscripten_cancel_main_loop();
        state_ = State::Ended;
        page::ProgramFailed("out of memory");
        return;
    }
    ++framesRun_;
    if (executor_.TakePictureChanged()) {
        const double took = emscripten_get_now() - now;
        if (durations_.size() < kKeptDurations)
            durations_.push_back(took);
        else
            durations_[static_cast<std::size_t>(drawn_) % kKeptDurations] = took;
        ++drawn_;
    }
    if (!goOn) {
        End();
        return;
    }
    AfterFrame(now);
}

std::vector<double> PageLoop::FrameDurations() const {
    std::vector<double> ordered;
    const std::size_t next = static_cast<std::size_t>(drawn_) % kKeptDurations;
    if (durations_.size() == kKeptDurations) ordered.assign(durations_.begin() + next, durations_.end());
    ordered.insert(ordered.end(), durations_.begin(), durations_.begin() + std::min(next, durations_.size()));
    return ordered;
}

void PageLoop::AfterFrame(double now) {
    clipboard_.FrameDone();
    dialogs_.HandOverSave();
    if (dialogs_.MessageOpen()) {
        state_ = State::AwaitingMessage;
        emscripten_pause_main_loop();
        return;
    }
    if (canvas_.LastFrameRepeated() && !input_.EventsWaiting()) Sleep(now);
}

void PageLoop::Sleep(double now) {
    state_ = State::Sleeping;
    asleepSince_ = now;
    emscripten_pause_main_loop();
    const double due = NextDue(now);
    if (due >= 0) dueTimer_ = emscripten_set_timeout(&PageLoop::DueTimer, due, this);
}

void PageLoop::DueTimer(void* loop) {
    auto* self = static_cast<PageLoop*>(loop);
    self->dueTimer_ = 0;
    self->Wake();
}

void PageLoop::Wake() {
    if (state_ == State::AwaitingMessage && !dialogs_.MessageOpen()) {
        state_ = State::Running;
        emscripten_resume_main_loop();
        return;
    }
    if (state_ != State::Sleeping) return;
    if (dueTimer_) {
        emscripten_clear_timeout(dueTimer_);
        dueTimer_ = 0;
    }
    CountSleptFrames(emscripten_get_now());
    state_ = State::Running;
    emscripten_resume_main_loop();
}

double PageLoop::NextDue(double now) const {
    double due = -1;
    // A tip: shown once its widget has been under the pointer for its delay. TipShown tells for
    // any moment, and turns true once and for all, so the moment is found by halving.
    const kit::Context& kit = app_.Kit;
    if (!kit.TipShown(ClockAt(now)) && kit.TipShown(ClockAt(now + kLookAheadMs))) {
        double early = 0, late = kLookAheadMs;
        while (late - early > 1) {
            const double middle = std::floor((early + late) / 2);
            (kit.TipShown(ClockAt(now + middle)) ? late : early) = middle;
        }
        due = late;
    }
    // The frame-rate figure: where it would be after the next full second of frames at the
    // display's rate, compared with what it shows now.
    app::FrameRateCounter rate = app_.Rate;
    const int shown = rate.FrameRate(ClockAt(lastFrame_));
    for (double ahead = kFramePeriodMs; ahead <= 2000 + kFramePeriodMs; ahead += kFramePeriodMs) {
        const int next = rate.FrameRate(ClockAt(now + ahead));
        if (next == shown) continue;
        if (std::abs(next - shown) > kRateFigureJitter && (due < 0 || ahead < due)) due = ahead;
        break;
    }
    return due;
}

void PageLoop::CountSleptFrames(double now) {
    // Only the last two seconds can matter to the figure, which counts whole seconds.
    double from = std::max(asleepSince_, now - 2000.0);
    for (double t = from + kFramePeriodMs; t < now; t += kFramePeriodMs) app_.Rate.FrameRate(ClockAt(t));
}

void PageLoop::End() {
    state_ = State::Ended;
    if (dueTimer_) emscripten_clear_timeout(dueTimer_);
    dueTimer_ = 0;
    emscripten_cancel_main_loop();
    page::ProgramEnded();
}

}  // namespace web
