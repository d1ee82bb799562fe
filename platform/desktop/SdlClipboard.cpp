#include "platform/desktop/SdlClipboard.h"

#include <SDL.h>

namespace plat {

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
