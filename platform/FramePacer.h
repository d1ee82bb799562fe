#pragma once
// Software frame pacing for a windowed display: frames are spaced 1000 div hz milliseconds
// apart, with the remainder of 1000 mod hz spread over the frames so that hz frames take
// exactly one second. A frame that comes late restarts the schedule from that moment; the
// frames after it are not hurried to catch up.
#include <cstdint>

#include "platform/Services.h"

namespace plat {

class FramePacer {
public:
    // The schedule starts at the clock's current time. hz <= 0 turns pacing off.
    FramePacer(Clock& clock, int hz);

    // Waits until the next frame is due. Returns the milliseconds slept (0 when late).
    int Pace();

    // Whether there is a schedule at all (hz > 0).
    bool Paces() const { return hz_ > 0; }
    // The time of the frame paced last (the clock's time when it came late).
    std::uint32_t NextTime() const { return next_; }
    // The schedule without waiting, for a caller that lets paced frames pass without running
    // them: the time the frame after the last one is due, and the step there.
    std::uint32_t Following() const;
    std::uint32_t Step();

private:
    Clock& clock_;
    int hz_;
    int interval_;
    int remainder_;
    int accumulator_ = 0;
    std::uint32_t next_;
};

}  // namespace plat
