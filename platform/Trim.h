#pragma once
#include <string>

namespace plat {

// Removes every character of code 32 or less (blanks and control characters) from both ends.
std::string Trim(const std::string& text);

}  // namespace plat
