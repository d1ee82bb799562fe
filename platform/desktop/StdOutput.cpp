#include "platform/desktop/StdOutput.h"

#include <cstdio>

namespace plat {

void StdOutput::Line(const std::string& utf8) {
    // One write of the whole line, so lines never interleave with anything else printed.
    std::string line = utf8;
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace plat
