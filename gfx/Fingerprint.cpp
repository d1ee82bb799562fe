/*
 * Hashes bytes eight at a time, mixing each word into a running value, then folds in the
 * zero-padded tail and mixes once more.
 */
#include "gfx/Fingerprint.h"

#include <cstring>

namespace gfx {

std::uint64_t MixBits(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

std::uint64_t Fingerprint(const void* data, std::size_t bytes, std::uint64_t seed) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // The length enters the start, so inputs that differ only by trailing zero bytes still differ.
    std::uint64_t h = MixBits(seed ^ (bytes * 0x9e3779b97f4a7c15ull));
    for (; bytes >= 8; bytes -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ MixBits(word)) * 0x9e3779b97f4a7c15ull;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p, bytes);
    return MixBits(h ^ tail);
}

}  // namespace gfx
