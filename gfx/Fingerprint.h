#pragma once
// A 64-bit fingerprint of raw bytes, for telling whether what a frame draws changed. Not for
// anything an adversary controls: two different inputs may share one, only rarely.
//
// Usage: h = Fingerprint(&value, sizeof value); then continue a sequence with
// h = Fingerprint(next, bytes, h). Only hash bytes that are all initialised (no padding).
#include <cstddef>
#include <cstdint>

namespace gfx {

std::uint64_t Fingerprint(const void* data, std::size_t bytes, std::uint64_t seed = 0);

// Mixes the bits of one word thoroughly (a bijection).
std::uint64_t MixBits(std::uint64_t h);

}  // namespace gfx
