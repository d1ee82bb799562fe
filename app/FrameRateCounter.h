#pragma once
#include <cstdint>

namespace app {

// Counts frames in one-second windows; each call counts one frame.
class FrameRateCounter {
public:
    int FrameRate(std::uint32_t clockMs);

private:
    std::int32_t frames_ = 0;
    std::int32_t shown_ = 0;
    std::int64_t deadline_ = 0;
};

}  // namespace app
