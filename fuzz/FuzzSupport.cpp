#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include "support/FrameCheck.h"

namespace fuzz {

std::string ByteStream::Bytes(std::size_t count) {
    std::string out;
    while (count-- > 0 && !Empty()) out += static_cast<char>(Byte());
    return out;
}

void Require(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void CheckFrame(const app::App& app, const fake::Rig& rig) {
    const std::string fault = fake::FrameFault(app, rig);
    Require(fault.empty(), fault);
}

}  // namespace fuzz
