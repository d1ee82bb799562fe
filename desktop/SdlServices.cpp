#include "desktop/SdlServices.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <new>
#include <utility>

#include "desktop/X11Selection.h"
#include "platform/ThreadTime.h"
#include "desktop/X11SelectionOwner.h"

namespace plat {

// SDL_GetTicks is the 32-bit counter that wraps after 49.7 days, which is what the frame-rate
// counter is written against; SDL_GetTicks64 would hide the wrap.
std::uint32_t SdlClock::Millisecs() { return SDL_GetTicks(); }

void SdlClock::Delay(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

std::uint64_t SdlClock::ThreadMicros() { return ThreadProcessorMicros(); }

namespace {

// How long the program's end waits for a reader to take the lines still queued.
constexpr int kLastLinesMs = 1000;

}  // namespace

StdOutput::StdOutput() : queue_(STDOUT_FILENO) {}

StdOutput::~StdOutput() { queue_.Drain(kLastLinesMs); }

void StdOutput::Line(std::string utf8) {
    // A line memory cannot hold is dropped whole, like one the queue has no room for.
    try {
        queue_.Add(std::move(utf8));
    } catch (const std::bad_alloc&) {
    }
}

void StdOutput::Flush() { queue_.Flush(); }

namespace {

// The X11 connection and the clipboard's atom, when SDL runs on X11.
bool X11Clipboard(SDL_Window* window, Display*& display, Atom& clipboard) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    clipboard = XInternAtom(display, "CLIPBOARD", False);
    return true;
}

std::string SdlText() {
    char* text = SDL_GetClipboardText();  // never NULL in SDL 2.26, but older versions differ
    if (!text) return {};
    std::string out(text);
    SDL_free(text);
    return out;
}

}  // namespace

bool SdlClipboard::SetText(const std::string& utf8) {
    Display* display = nullptr;
    Atom clipboard = None;
    // SDL takes a C string: text after an embedded NUL could not be handed over anyway.
    if (!X11Clipboard(window_, display, clipboard)) return SDL_SetClipboardText(utf8.c_str()) == 0;
    return owner_ && owner_->Own(utf8);
}

std::optional<std::string> SdlClipboard::Text() {
    try {
        Display* display = nullptr;
        Atom clipboard = None;
        if (!X11Clipboard(window_, display, clipboard)) return SdlText();
        const Window owner = XGetSelectionOwner(display, clipboard);
        if (owner == None) return std::string();
        // Our own text is at hand; asking our own window would wait for the next frame.
        if (owner_ && owner == owner_->Id()) return owner_->Text();
        return ReadX11Selection(DisplayString(display));
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // a text too large for the memory left is a text not read
    }
}

SdlClipboardFactory::SdlClipboardFactory(SDL_Window* window) : window_(window) {}

SdlClipboardFactory::~SdlClipboardFactory() = default;

std::unique_ptr<Clipboard> SdlClipboardFactory::Create() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    Display* display = nullptr;
    Atom clipboard = None;
    if (!owner_ && X11Clipboard(window_, display, clipboard)) owner_ = X11SelectionOwner::Open(DisplayString(display));
    return std::make_unique<SdlClipboard>(window_, owner_.get());
}

void SdlClipboardFactory::Serve() {
    if (owner_) owner_->Serve();
}

int SdlClipboardFactory::Descriptor() const { return owner_ ? owner_->Descriptor() : -1; }

bool SdlClipboardFactory::Backlog() const { return owner_ && owner_->Backlog(); }

}  // namespace plat
