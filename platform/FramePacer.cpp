/*
 * Paces frames at hz per second on a millisecond clock: each frame waits 1000/hz ms, and the
 * remainder builds up in an accumulator that adds one extra ms whenever it reaches hz. For hz 60
 * that is 16 ms plus 40/60, so 60 frames take 960 + 40 = 1000 ms. Following reports the next
 * deadline without moving it. Pace steps forward, then sleeps.
 */
#include "platform/FramePacer.h"

namespace plat {

FramePacer::FramePacer(Clock& clock, int hz)
    : clock_(clock),
      hz_(hz),
      interval_(hz > 0 ? 1000 / hz : 0),
      remainder_(hz > 0 ? 1000 % hz : 0),
      next_(clock.Millisecs()) {}

std::uint32_t FramePacer::Following() const {
    if (hz_ <= 0) return next_;
    return next_ + static_cast<std::uint32_t>(interval_) + (accumulator_ + remainder_ >= hz_ ? 1u : 0u);
}

std::uint32_t FramePacer::Step() {
    if (hz_ <= 0) return next_;
    accumulator_ += remainder_;
    next_ += static_cast<std::uint32_t>(interval_);
    if (accumulator_ >= hz_) {
        accumulator_ -= hz_;
        next_ += 1;
    }
    return next_;
}

int FramePacer::Pace() {
    if (hz_ <= 0) return 0;
    Step();
    const std::uint32_t now = clock_.Millisecs();
    // The clock wraps after 49.7 days; the difference read as signed stays right across it.
    const std::int32_t wait = static_cast<std::int32_t>(next_ - now);
    if (wait > 0) {
        clock_.Delay(wait);
        return wait;
    }
    // A late frame moves the deadline to now, so no burst of frames follows to catch up.
    next_ = now;
    return 0;
}

}  // namespace plat
