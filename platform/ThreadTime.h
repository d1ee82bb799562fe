#pragma once
// The processor time of the calling thread, which the clocks hand out as ThreadMicros.
#include <cstdint>

namespace plat {

// Microseconds of processor time the calling thread has used since it started.
std::uint64_t ThreadProcessorMicros();

}  // namespace plat
