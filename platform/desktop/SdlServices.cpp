#include "platform/desktop/SdlServices.h"

#include <SDL.h>

#include <unistd.h>

#include <cstdio>

#include "platform/StandardStreams.h"

namespace plat {

// SDL_GetTicks is the 32-bit counter that wraps after 49.7 days, which is what the frame-rate
// counter is written against; SDL_GetTicks64 would hide the wrap.
std::uint32_t SdlClock::Millisecs() { return SDL_GetTicks(); }

void SdlClock::Delay(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void StdOutput::Line(const std::string& utf8) {
    // One write of the whole line, so lines never interleave with anything else printed. A line
    // the reader cannot take (gone, or not reading) is lost; the program goes on.
    std::string line = utf8;
    line += "\r\n";
    WriteOrDrop(STDOUT_FILENO, line.data(), line.size());
}

void SdlClipboard::Clear() { SDL_SetClipboardText(""); }

void SdlClipboard::SetText(const std::string& utf8) {
    if (utf8.empty()) return;
    // SDL takes a C string: text after an embedded NUL could not be handed over anyway.
    SDL_SetClipboardText(utf8.c_str());
}

std::string SdlClipboard::Text() {
    char* text = SDL_GetClipboardText();  // never NULL in SDL 2.26, but older versions differ
    if (!text) return {};
    std::string out(text);
    SDL_free(text);
    return out;
}

std::unique_ptr<Clipboard> SdlClipboardFactory::Create() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    return std::make_unique<SdlClipboard>();
}

}  // namespace plat
