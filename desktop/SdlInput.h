#pragma once
// Keyboard and mouse from SDL's event queue. Create it after the window: it switches SDL's text
// input on so typed characters arrive as text, whatever the keyboard layout.
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "platform/InputStateInput.h"

struct SDL_Window;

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
    void AddChore(std::function<void()> chore) { chores_.push_back(std::move(chore)); }

private:
    SDL_Window* window_;
    std::vector<std::function<void()>> chores_;
    // The code each physical key (by SDL scancode) took at its last press, 0 once released.
    std::array<int, 512> codeAtPress_{};
};

}  // namespace plat
