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
    void Line(std::string utf8) override;
    void Hold() { holding_ = true; }
    // Ends the holding and returns the lines held.
    std::vector<std::string> Release();

private:
    bool holding_ = false;
    std::vector<std::string> held_;
};

// The system clipboard as the page reaches it, through the two events in which a page may touch it
// without a permission. The browser hands the text of a paste to the page in the paste event that
// Ctrl+V fires; it is offered to the frame that follows, which reads it for its Ctrl+V, and is
// dropped after that frame. The page answers the copy event that Ctrl+C fires by running the frame
// that handles the keys at once, inside the event (web/PageEvents.cpp): what the program writes
// then goes into the event. Outside those events the clipboard can be neither read nor written: a
// Ctrl+V that no paste event came with pastes nothing, and a copy outside a copy event is refused
// (the program then prints nothing), as a clipboard that cannot take a text is on the desktop.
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
    bool Write(const std::string& utf8);
    std::optional<std::string> Read();

private:
    bool offered_ = false;
    std::optional<std::string> offer_;
    bool inCopyEvent_ = false;
    std::optional<std::string> copied_;
};

class PageClipboard : public plat::Clipboard {
public:
    explicit PageClipboard(PageClipboardBridge& bridge) : bridge_(bridge) {}
    bool SetText(const std::string& utf8) override { return bridge_.Write(utf8); }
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
