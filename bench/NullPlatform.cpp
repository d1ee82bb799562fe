/*
 * Out-of-line bodies of the null platform: a pixel grab that draws nothing and returns a zeroed
 * image, and a clock read from the steady clock.
 */
#include "bench/NullPlatform.h"

#include <chrono>
#include <thread>

namespace bench {

gfx::Image NullCanvas::GrabPixmap(int, int, int w, int h) {
    ++calls;
    gfx::Image image;
    image.width = w > 0 ? w : 0;
    image.height = h > 0 ? h : 0;
    // Negative sizes clamp to zero first, so a grab of -3 by 10 gives an empty image; otherwise
    // each pixel holds four zero bytes.
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    image.id = gfx::Image::NextId();
    return image;
}

std::uint32_t MonotonicClock::Millisecs() {
    using namespace std::chrono;
    // Truncated to 32 bits, so it wraps after 2^32 milliseconds, about 49.7 days.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void MonotonicClock::Delay(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace bench
