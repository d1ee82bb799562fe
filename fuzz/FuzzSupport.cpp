#include "FuzzSupport.h"

#include "support/FrameCheck.h"

namespace fuzz {

void CheckFrame(const app::App& app, const fake::Rig& rig) {
    const std::string fault = fake::FrameFault(app, rig);
    Require(fault.empty(), fault);
}

}  // namespace fuzz
