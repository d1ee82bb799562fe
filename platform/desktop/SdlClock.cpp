#include "platform/desktop/SdlClock.h"

#include <SDL.h>

namespace plat {

// SDL_GetTicks is the 32-bit counter that wraps after 49.7 days, which is what the frame-rate
// counter is written against; SDL_GetTicks64 would hide the wrap.
std::uint32_t SdlClock::Millisecs() { return SDL_GetTicks(); }

void SdlClock::Delay(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

}  // namespace plat
