#pragma once
#include "platform/Services.h"

namespace plat {

// SDL's millisecond tick counter and sleep. SDL must be initialised (any subsystem).
class SdlClock : public Clock {
public:
    std::uint32_t Millisecs() override;
    void Delay(int ms) override;
};

}  // namespace plat
