/*
 * Converts the calling thread's CPU clock to microseconds, returning 0 when the clock cannot be
 * read.
 */
#include "platform/ThreadTime.h"

#include <time.h>

namespace plat {

std::uint64_t ThreadProcessorMicros() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000u + static_cast<std::uint64_t>(t.tv_nsec) / 1000u;
}

}  // namespace plat
