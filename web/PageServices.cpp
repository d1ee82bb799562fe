#include "web/PageServices.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <new>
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

void PageOutput::Line(std::string utf8) {
    if (!holding_) {
        page::PrintLine(utf8);
        return;
    }
    // A line that cannot be held is dropped, as the interface allows.
    try {
        held_.push_back(std::move(utf8));
    } catch (const std::bad_alloc&) {
    }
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
}

bool PageClipboardBridge::Write(const std::string& utf8) {
    if (!inCopyEvent_) return false;
    copied_ = utf8;
    return true;
}

std::optional<std::string> PageClipboardBridge::Read() {
    // A paste reads what its paste event brought, once.
    if (!offered_) return std::nullopt;
    offered_ = false;
    return std::exchange(offer_, std::nullopt);
}

}  // namespace web
