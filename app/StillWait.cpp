// How a still picture waits: the loop sleeps until input or a window event comes, or until the
// next moment the picture would change by itself, instead of waking for every paced frame.
//
// The frame-rate figure counts the frames a paced loop runs in each second, shown again or not.
// The paced frames a wait lets go by are counted after it, each at its time in the pacer's
// schedule, as if each had run and found the picture still; the frame that ends the wait stands
// for the first one not yet due, and the frame after it keeps to the schedule. The frames
// counted are thus those of a loop that had kept waking (60 while still at 60 frames a second),
// and the figure changes at the same frames.
#include <algorithm>
#include <cstdint>

#include "app/App.h"

namespace app {

namespace {

// Even with nothing due the loop wakes now and then, so that the clock's differences, read as
// signed 32-bit numbers, never wrap across a wait.
constexpr std::int32_t kLongestWaitMs = 60000;
// The figure settles within two of its seconds once nothing but still frames are counted: from
// then on each second counts the same paced frames.
constexpr std::int32_t kFigureLookAheadMs = 2500;

std::int32_t Until(std::uint32_t time, std::uint32_t now) { return static_cast<std::int32_t>(time - now); }

}  // namespace

bool App::ShowStillPicture(plat::FramePacer* afterWait) {
    gfx::Canvas& canvas = platform_.canvas;
    plat::FramePacer* pacer = canvas.Pacer();
    if (!pacer || !pacer->Paces() || !platform_.input.CanWait()) return canvas.RepeatFrame(-1);
    // A window that lost its content gets the kept picture at once, not after the wait.
    if (!canvas.RepeatFrame(0)) return false;
    if (afterWait) {
        // Woken by something that changes nothing (a window event, the longest wait): the loop
        // keeps to the schedule for one frame before it waits again, so that a flood of window
        // events wakes it no more often than the paced frames did.
        afterWait->Pace();
        return true;
    }
    WaitForChange(*pacer);
    return true;
}

void App::WaitForChange(plat::FramePacer& pacer) {
    const std::uint32_t now = platform_.clock.Millisecs();
    std::int32_t wait = kLongestWaitMs;
    auto due = [&](std::uint32_t time) { wait = std::min(wait, std::max<std::int32_t>(0, Until(time, now))); };
    if (const auto tip = Kit.TipDue(now)) due(*tip);
    // The first paced frame whose count would change the figure, on copies of the counter and
    // the schedule.
    FrameRateCounter counter = Rate;
    plat::FramePacer schedule = pacer;
    for (std::uint32_t frame = schedule.Step(); Until(frame, now) <= kFigureLookAheadMs; frame = schedule.Step()) {
        if (counter.FrameRate(frame) != still_.rate) {
            due(frame);
            break;
        }
    }
    waited_ = true;
    platform_.input.WaitForEvent(wait);
}

void App::WokeOutsideFrame(plat::FramePacer& schedule) {
    countNextAt_ = CountFramesPassed(schedule, platform_.clock.Millisecs());
}

std::uint32_t App::CountFramesPassed(plat::FramePacer& pacer, std::uint32_t now) {
    // A wait ended far later than it was meant to (the machine slept): the schedule starts again
    // from now, as after any late frame.
    if (Until(now, pacer.Following()) > 2 * kLongestWaitMs) {
        pacer.Pace();
        return now;
    }
    while (Until(pacer.Following(), now) < 0) Rate.FrameRate(pacer.Step());
    return pacer.Step();
}

}  // namespace app
