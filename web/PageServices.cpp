#include "web/PageServices.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <utility>

#include "web/PageBridge.h"

namespace web {

std::uint32_t PageClock::Millisecs() {
    // Wraps at 2^32 ms, as the desktop's tick counter does.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::floor(emscripten_get_now())));
}

std::uint64_t PageClock::ThreadMicros() {
    return static_cast<std::uint64_t>(std::floor(emscripten_get_now() * 1000.0));
}

void PageOutput::Line(const std::string& utf8) {
    if (holding_) {
        held_.push_back(utf8);
        return;
    }
    page::PrintLine(utf8);
}

std::vector<std::string> PageOutput::Release() {
    holding_ = false;
    return std::exchange(held_, {});
}

void PageClipboardBridge::Offer(std::optional<std::string> text) {
    offered_ = true;
    offer_ = std::move(text);
}

void PageClipboardBridge::BeginCopyEvent() {
    inCopyEvent_ = true;
    copied_.reset();
}

std::optional<std::string> PageClipboardBridge::EndCopyEvent() {
    inCopyEvent_ = false;
    return std::exchange(copied_, std::nullopt);
}

void PageClipboardBridge::FrameDone() {
    offered_ = false;
    offer_.reset();
    wrote_ = false;
    own_.clear();
}

void PageClipboardBridge::Write(const std::string& utf8) {
    own_ = utf8;
    wrote_ = true;
    if (inCopyEvent_)
        copied_ = utf8;
    else
        page::WriteClipboard(utf8);
}

std::optional<std::string> PageClipboardBridge::Read() {
    // A paste reads what the paste event brought, once. Without one, the program reads back what it
    // wrote itself in this frame (the copy's printed line), as the desktop reads the clipboard it has
    // just set; anything else cannot be read: the page sees the clipboard only in a paste event.
    if (offered_) {
        offered_ = false;
        return std::exchange(offer_, std::nullopt);
    }
    if (wrote_) return own_;
    return std::nullopt;
}

}  // namespace web
