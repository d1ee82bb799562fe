#pragma once
// Everything a frame's picture is made from, written down so that two moments can be compared
// exactly: numbers by their bits (a NaN equals itself, -0 differs from 0), texts whole and
// preceded by their length, so that no two different sequences write the same bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kit {

class StateKey {
public:
    void Add(bool v) { Bytes(&v, sizeof v); }
    void Add(int v) { Bytes(&v, sizeof v); }
    void Add(std::uint32_t v) { Bytes(&v, sizeof v); }
    void Add(std::uint64_t v) { Bytes(&v, sizeof v); }
    void Add(float v) { Bytes(&v, sizeof v); }
    void Add(double v) { Bytes(&v, sizeof v); }
    void Add(const void* p) { Bytes(&p, sizeof p); }
    void Add(const std::string& text) {
        Add(static_cast<std::uint64_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    void Add(const std::u32string& text) {
        Add(static_cast<std::uint64_t>(text.size()));
        Bytes(text.data(), text.size() * sizeof(char32_t));
    }

    // Empties the key for writing again; what it took stays allocated, so a key written every
    // frame costs no allocation.
    void Clear() { size_ = 0; }

    bool operator==(const StateKey& o) const {
        return size_ == o.size_ && (size_ == 0 || std::memcmp(bytes_.data(), o.bytes_.data(), size_) == 0);
    }
    bool operator!=(const StateKey& o) const { return !(*this == o); }

private:
    // Written thousands of times a frame, mostly a few bytes at a time: a plain copy into room
    // made ahead, the room growing only while the first keys are written.
    void Bytes(const void* p, std::size_t n) {
        if (size_ + n > bytes_.size()) bytes_.resize(2 * (size_ + n));
        std::memcpy(bytes_.data() + size_, p, n);
        size_ += n;
    }
    std::vector<char> bytes_;
    std::size_t size_ = 0;
};

}  // namespace kit
