#pragma once
// The small platform services in the browser: the clock, the output lines and the clipboard.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace web {

// The page's monotonic clock (performance.now). Delay does nothing: a page may not sleep, and
// the browser paces the frames (web/PageLoop.h). A page cannot read the processor time of its
// thread; the same clock stands in for it, in microseconds: while a frame runs, the page's thread
// does nothing else.
class PageClock : public plat::Clock {
public:
    std::uint32_t Millisecs() override;
    void Delay(int) override {}
    std::uint64_t ThreadMicros() override;
};

// Each line to the browser's console and to the page's log. Lines can be held back and then
// printed or dropped: a save prints "Saved" when its file is written into memory, but the user
// has it only once the page hands it over (web/PageDialogs.h).
class PageOutput : public plat::Output {
public:
    void Line(const std::string& utf8) override;
    void Hold() { holding_ = true; }
    // Ends the holding and returns the lines held.
    std::vector<std::string> Release();

private:
    bool holding_ = false;
    std::vector<std::string> held_;
};

// The system clipboard as the page reaches it. The browser hands the text of a paste to the page
// in the paste event that Ctrl+V fires; it is offered to the frame that follows, which reads it
// for its Ctrl+V, and is dropped after that frame. The page answers the copy event that Ctrl+C
// fires by running the frame that handles the keys at once, inside the event (web/PageLoop.h):
// what the program writes then goes into the event. A write outside such an event goes to the
// browser's clipboard interface, where the browser allows it. Outside a paste event the page
// cannot read the clipboard: a Ctrl+V that no paste event came with pastes nothing.
class PageClipboardBridge {
public:
    // ---- from the page ----
    // The text of a paste, or nothing when the clipboard held no text.
    void Offer(std::optional<std::string> text);
    void BeginCopyEvent();
    // The text for the copy event: nothing when the program wrote no clipboard during it.
    std::optional<std::string> EndCopyEvent();
    // A frame has run: an offer it did not take is dropped.
    void FrameDone();

    // ---- from the program ----
    void Write(const std::string& utf8);
    std::optional<std::string> Read();

private:
    bool offered_ = false;
    std::optional<std::string> offer_;
    bool inCopyEvent_ = false;
    std::optional<std::string> copied_;
    bool wrote_ = false;  // the program wrote the clipboard in this frame
    std::string own_;     // what it wrote
};

class PageClipboard : public plat::Clipboard {
public:
    explicit PageClipboard(PageClipboardBridge& bridge) : bridge_(bridge) {}
    void Clear() override { bridge_.Write(""); }
    void SetText(const std::string& utf8) override {
        if (!utf8.empty()) bridge_.Write(utf8);
    }
    std::optional<std::string> Text() override { return bridge_.Read(); }

private:
    PageClipboardBridge& bridge_;
};

class PageClipboardFactory : public plat::ClipboardFactory {
public:
    explicit PageClipboardFactory(PageClipboardBridge& bridge) : bridge_(bridge) {}
    std::unique_ptr<plat::Clipboard> Create() override { return std::make_unique<PageClipboard>(bridge_); }

private:
    PageClipboardBridge& bridge_;
};

}  // namespace web
