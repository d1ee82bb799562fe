#pragma once
#include "platform/Services.h"

namespace plat {

// Diagnostic lines on the process's standard output, each ended by CR LF and flushed at once so
// a reader on a pipe sees it while the program runs.
class StdOutput : public Output {
public:
    void Line(const std::string& utf8) override;
};

}  // namespace plat
