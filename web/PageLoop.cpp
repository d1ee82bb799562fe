#include "web/PageLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <new>
#include <utility>

#include "web/PageBridge.h"

namespace web {

namespace {

PageLoop* g_loop = nullptr;

// The frames a second the loop runs at most, and so the paced display the figure counts. A faster
// display calls more often; a call that comes sooner than a period after the last frame (less a
// margin for the callbacks' jitter) is skipped.
constexpr int kFramesPerSecond = 60;
constexpr double kFramePeriodMs = 1000.0 / kFramesPerSecond;
constexpr double kFrameJitterMs = 2.0;
// As the desktop's wait: the figure settles within two of its seconds once only still frames are
// counted, and even with nothing due the loop wakes now and then, so that the clock's
// differences, read as signed 32-bit numbers, never wrap across a sleep.
constexpr std::int32_t kFigureLookAheadMs = 2500;
constexpr std::int32_t kLongestSleepMs = 60000;

std::int32_t Until(std::uint32_t time, std::uint32_t now) { return static_cast<std::int32_t>(time - now); }

}  // namespace

PageLoop::PageLoop(app::App& app, plat::Clock& clock, PageExecutor& executor, PageInput& input,
                   PageDialogs& dialogs, PageClipboardBridge& clipboard)
    : app_(app),
      clock_(clock),
      executor_(executor),
      input_(input),
      dialogs_(dialogs),
      clipboard_(clipboard),
      schedule_(clock, kFramesPerSecond) {}

void PageLoop::Start() {
    g_loop = this;
    // fps 0: the browser's animation frames.
    emscripten_set_main_loop(&PageLoop::Tick, 0, 0);
}

void PageLoop::Tick() {
    if (!g_loop) return;
    if (emscripten_get_now() - g_loop->lastFrame_ < kFramePeriodMs - kFrameJitterMs) return;
    g_loop->RunFrame();
}

bool PageLoop::FrameNow() {
    if (state_ == State::Ended || state_ == State::AwaitingMessage) return false;
    Wake();
    RunFrame();
    return true;
}

void PageLoop::RunFrame() {
    if (state_ != State::Running) return;
    const double start = emscripten_get_now();
    lastFrame_ = start;
    // Not after the application's own reading of the clock (see NextDue).
    lastFrameClock_ = clock_.Millisecs();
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
    // The frame took its turn in the schedule (the page's clock does not sleep: the browser
    // waits), unless it ended a sleep: WokeOutsideFrame gave it its turn already.
    if (!std::exchange(woke_, false)) schedule_.Pace();
    if (executor_.TakePictureChanged()) {
        const double took = emscripten_get_now() - start;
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
    AfterFrame();
}

std::vector<double> PageLoop::FrameDurations() const {
    std::vector<double> ordered;
    const std::size_t next = static_cast<std::size_t>(drawn_) % kKeptDurations;
    if (durations_.size() == kKeptDurations) ordered.assign(durations_.begin() + next, durations_.end());
    ordered.insert(ordered.end(), durations_.begin(), durations_.begin() + std::min(next, durations_.size()));
    return ordered;
}

void PageLoop::AfterFrame() {
    clipboard_.FrameDone();
    dialogs_.HandOverSave();
    if (dialogs_.MessageOpen()) {
        state_ = State::AwaitingMessage;
        emscripten_pause_main_loop();
        return;
    }
    if (app_.LastFrameStill() && !input_.EventsWaiting()) Sleep();
}

void PageLoop::Sleep() {
    state_ = State::Sleeping;
    emscripten_pause_main_loop();
    const std::int32_t due = NextDue().value_or(kLongestSleepMs);
    dueTimer_ = emscripten_set_timeout(&PageLoop::DueTimer, due, this);
}

void PageLoop::DueTimer(void* loop) {
    auto* self = static_cast<PageLoop*>(loop);
    self->dueTimer_ = 0;
    self->Wake();
}

std::optional<std::int32_t> PageLoop::NextDue() const {
    const std::uint32_t now = clock_.Millisecs();
    std::optional<std::int32_t> wait;
    auto due = [&](std::uint32_t time) {
        const std::int32_t until = std::max<std::int32_t>(0, Until(time, now));
        if (!wait || until < *wait) wait = until;
    };
    if (const auto tip = app_.Kit.TipDue(now)) due(*tip);
    // The first paced frame whose count would change the figure, on copies of the counter and the
    // schedule. The figure shown is read on a copy of its own (a reading counts a frame): a time
    // no later than the last frame's reading of the clock is within the counter's current second.
    const int shown = app::FrameRateCounter(app_.Rate).FrameRate(lastFrameClock_);
    app::FrameRateCounter counter = app_.Rate;
    plat::FramePacer schedule = schedule_;
    for (std::uint32_t frame = schedule.Step(); Until(frame, now) <= kFigureLookAheadMs; frame = schedule.Step()) {
        if (counter.FrameRate(frame) != shown) {
            due(frame);
            break;
        }
    }
    return wait;
}

void PageLoop::Wake() {
    if (state_ == State::AwaitingMessage && !dialogs_.MessageOpen()) {
        state_ = State::Running;
        emscripten_resume_main_loop();
        return;
    }
    if (state_ != State::Sleeping) return;
    if (dueTimer_) emscripten_clear_timeout(dueTimer_);
    dueTimer_ = 0;
    // The paced frames that went by are counted, each at its time, as if each had run and found
    // the picture still; the frame that comes next stands for the first one not yet passed and is
    // counted at that one's time (at the clock's reading, a few milliseconds late, it could fall
    // into the next second of the count and change the figure, which woke the loop again).
    app_.WokeOutsideFrame(schedule_);
    woke_ = true;
    state_ = State::Running;
    emscripten_resume_main_loop();
}

void PageLoop::End() {
    state_ = State::Ended;
    if (dueTimer_) emscripten_clear_timeout(dueTimer_);
    dueTimer_ = 0;
    emscripten_cancel_main_loop();
    page::ProgramEnded();
}

}  // namespace web
