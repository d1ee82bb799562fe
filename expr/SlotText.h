#pragma once
// A slot's committed text, with a stamp that no other content of any slot ever carries: a
// frame's state names the text by its stamp, since a pasted text can be tens of megabytes and
// the state is written down several times a frame.
#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

namespace expr {

class SlotText {
public:
    SlotText() = default;
    SlotText(std::string text) : text_(std::move(text)), stamp_(NewStamp()) {}
    SlotText(const char* text) : SlotText(std::string(text)) {}
    // The same text again keeps its stamp: the picture made from it stays valid.
    SlotText& operator=(std::string text) {
        if (text != text_) {
            text_ = std::move(text);
            stamp_ = NewStamp();
        }
        return *this;
    }
    SlotText& operator=(const char* text) { return *this = std::string(text); }

    operator const std::string&() const { return text_; }  // read as the text it is
    const std::string& Text() const { return text_; }
    std::uint64_t Stamp() const { return stamp_; }

    friend bool operator==(const SlotText& a, const std::string& b) { return a.text_ == b; }
    friend bool operator==(const SlotText& a, const char* b) { return a.text_ == b; }
    friend bool operator!=(const SlotText& a, const std::string& b) { return a.text_ != b; }
    friend bool operator!=(const SlotText& a, const char* b) { return a.text_ != b; }
    friend std::ostream& operator<<(std::ostream& os, const SlotText& t) { return os << t.text_; }

private:
    static std::uint64_t NewStamp() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    std::string text_;
    std::uint64_t stamp_ = 0;
};

}  // namespace expr
