#pragma once
// Keyboard and mouse from SDL's event queue. Create it after the window: it switches SDL's text
// input on so typed characters arrive as text, whatever the keyboard layout.
#include <array>

#include "platform/Input.h"
#include "platform/InputState.h"

struct SDL_Window;

namespace plat {

class SdlInput : public Input {
public:
    // `window` is the program's window, for the pointer's position while it is outside.
    explicit SdlInput(SDL_Window* window = nullptr);

    // Pumps every pending SDL event. Also the only place where SDL answers other programs'
    // clipboard requests, so it must run every frame.
    void Poll() override;

    int KeyHit(int vk) override { return state_.KeyHit(vk); }
    int ControlKeyHit(int vk) override { return state_.ControlKeyHit(vk); }
    bool KeyDown(int vk) override { return state_.KeyDown(vk); }
    int MouseX() override { return state_.MouseX(); }
    int MouseY() override { return state_.MouseY(); }
    int MouseHit(int button) override { return state_.MouseHit(button); }
    bool MouseDown(int button) override { return state_.MouseDown(button); }
    int MouseZSpeed() override { return state_.MouseZSpeed(); }
    int MouseZ() override { return state_.MouseZ(); }
    bool AppTerminate() override { return state_.AppTerminate(); }
    std::vector<KeyStroke> TakeKeyStrokes() override { return state_.TakeKeyStrokes(); }

private:
    SDL_Window* window_;
    InputState state_;
    // The code each physical key (by SDL scancode) took at its last press, 0 once released.
    std::array<int, 512> codeAtPress_{};
};

}  // namespace plat
