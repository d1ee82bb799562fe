#pragma once
// What the fuzz targets share: reading the fuzzer's bytes and the checks every frame must pass.
//
// A failed check prints what broke and aborts, which libFuzzer reports as a crash and saves the
// input; the replay runner turns the same abort into a failing test.
#include <cstddef>
#include <cstdint>
#include <string>

namespace app { class App; }
namespace fake { struct Rig; }

namespace fuzz {

// Hands out the fuzzer's bytes front to back; an exhausted stream gives zeros.
class ByteStream {
public:
    ByteStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte() { return Empty() ? 0 : data_[pos_++]; }
    std::uint16_t Word() {
        const std::uint16_t high = Byte();
        return static_cast<std::uint16_t>((high << 8) | Byte());
    }
    // Up to `count` bytes, fewer when the stream runs out.
    std::string Bytes(std::size_t count);

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Prints "fuzz check failed: <what>" and aborts when `ok` is false.
void Require(bool ok, const std::string& what);

// Requires the rules of every frame (support/FrameCheck.h) after an App::Frame.
void CheckFrame(const app::App& app, const fake::Rig& rig);

}  // namespace fuzz
