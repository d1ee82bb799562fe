#pragma once
// Keyboard and mouse from SDL's event queue. Create it after the window: it switches SDL's text
// input on so typed characters arrive as text, whatever the keyboard layout.
#include <array>

#include "platform/InputStateInput.h"

struct SDL_Window;
struct _XDisplay;  // Xlib's Display

namespace plat {

class SdlInput : public InputStateInput {
public:
    // `window` is the program's window, for the pointer's position while it is outside.
    explicit SdlInput(SDL_Window* window = nullptr);

    // Pumps every pending SDL event. Also the only place where SDL answers other programs'
    // clipboard requests, so it must run every frame.
    void Poll() override;
    bool CanWait() const override { return true; }
    bool WaitForEvent(int timeoutMs) override;

private:
    SDL_Window* window_;
    // The pointer, last read from the desktop, lay over our window under another one.
    bool overWindowFromAbove_ = false;
    _XDisplay* display_ = nullptr;  // SDL's connection, when it runs on X11
    // The code each physical key (by SDL scancode) took at its last press, 0 once released.
    std::array<int, 512> codeAtPress_{};
};

}  // namespace plat
