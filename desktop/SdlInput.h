#pragma once
// Keyboard and mouse from SDL's event queue. Create it after the window: it switches SDL's text
// input on so typed characters arrive as text, whatever the keyboard layout.
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "platform/InputStateInput.h"

struct SDL_Window;
struct _XDisplay;  // Xlib's Display

namespace plat {

class SdlInput : public InputStateInput {
public:
    // `window` is the program's window, for the pointer's position while it is outside.
    explicit SdlInput(SDL_Window* window = nullptr);

    // Pumps every pending SDL event, then does the chores. Runs every frame, also when nothing
    // is drawn.
    void Poll() override;
    // Work that must be done every frame besides reading input and that must never wait: other
    // programs asking for the clipboard's text, lines still queued for standard output.
    // `wakeOn`, when given, names the descriptor (and what on it, as for poll) that has work for
    // the chore; a still picture's wait ends when it is ready, or at once when the chore has work
    // left already. A descriptor below 0: none now.
    struct WakeOn {
        int fd = -1;
        short events = 0;
        bool workLeft = false;
    };
    void AddChore(std::function<void()> chore, std::function<WakeOn()> wakeOn = {}) {
        chores_.push_back({std::move(chore), std::move(wakeOn)});
    }
    bool CanWait() const override { return true; }
    bool WaitForEvent(int timeoutMs) override;

private:
    struct Chore {
        std::function<void()> run;
        std::function<WakeOn()> wakeOn;
    };
    SDL_Window* window_;
    std::vector<Chore> chores_;
    // The pointer, last read from the desktop, lay over our window under another one.
    bool overWindowFromAbove_ = false;
    _XDisplay* display_ = nullptr;  // SDL's connection, when it runs on X11
    // The code each physical key (by SDL scancode) took at its last press, 0 once released.
    std::array<int, 512> codeAtPress_{};
};

}  // namespace plat
