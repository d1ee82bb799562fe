/*
 * Scans inward from both ends past bytes of value 32 or less and returns the part between.
 */
#include "platform/Trim.h"

namespace plat {

std::string Trim(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
    return text.substr(first, last - first);
}

}  // namespace plat
