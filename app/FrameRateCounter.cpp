#include "app/FrameRateCounter.h"

namespace app {

int FrameRateCounter::FrameRate(std::uint32_t clockMs) {
    // The clock is read as a signed 32-bit value and lifted by 2^32, so the first call is always
    // past the initial deadline of 0 and shows 0 for the first second.
    std::int64_t now = static_cast<std::int64_t>(static_cast<std::int32_t>(clockMs)) + 4294967296LL;
    if (now > deadline_) {
        deadline_ = now + 1000;
        shown_ = frames_;
        frames_ = 0;
    } else {
        ++frames_;
    }
    return shown_;
}

}  // namespace app
