#include "desktop/SdlServices.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstdio>

#include "platform/StandardStreams.h"
#include "desktop/X11Selection.h"
#include "platform/ThreadTime.h"

namespace plat {

// SDL_GetTicks is the 32-bit counter that wraps after 49.7 days, which is what the frame-rate
// counter is written against; SDL_GetTicks64 would hide the wrap.
std::uint32_t SdlClock::Millisecs() { return SDL_GetTicks(); }

void SdlClock::Delay(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

std::uint64_t SdlClock::ThreadMicros() { return ThreadProcessorMicros(); }

void StdOutput::Line(const std::string& utf8) {
    // One write of the whole line, so lines never interleave with anything else printed. A line
    // the reader cannot take (gone, or not reading) is lost; the program goes on.
    // Made in room reserved once: a pasted text printed here can be tens of megabytes.
    std::string line;
    line.reserve(utf8.size() + 2);
    line += utf8;
    line += "\r\n";
    WriteOrDrop(STDOUT_FILENO, line.data(), line.size());
}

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

void SdlClipboard::HandToSdl(const char* text) {
    Display* display = nullptr;
    Atom clipboard = None;
    const bool x11 = X11Clipboard(window_, display, clipboard);
    const Window before = x11 ? XGetSelectionOwner(display, clipboard) : None;
    SDL_SetClipboardText(text);
    if (!x11) return;
    // The owner now is SDL's only if it changed, or was SDL's already: an owner that stayed
    // another program's must not be mistaken for ours.
    const Window after = XGetSelectionOwner(display, clipboard);
    if (after != None && (after != before || before == ownOwner_)) ownOwner_ = after;
}

void SdlClipboard::Clear() { HandToSdl(""); }

void SdlClipboard::SetText(const std::string& utf8) {
    if (utf8.empty()) return;
    // SDL takes a C string: text after an embedded NUL could not be handed over anyway.
    HandToSdl(utf8.c_str());
}

std::optional<std::string> SdlClipboard::Text() {
    Display* display = nullptr;
    Atom clipboard = None;
    if (!X11Clipboard(window_, display, clipboard)) return SdlText();
    const Window owner = XGetSelectionOwner(display, clipboard);
    if (owner == None) return std::string();
    // Our own text SDL keeps at hand.
    if (owner == ownOwner_) return SdlText();
    return ReadX11Selection(display, clipboard);
}

std::unique_ptr<Clipboard> SdlClipboardFactory::Create() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    return std::make_unique<SdlClipboard>(window_);
}

}  // namespace plat
