#include "desktop/SdlInput.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <utility>
#include <vector>

#include "platform/UsbKeyCodes.h"

namespace plat {

// SDL numbers its scancodes by USB keyboard usage; the key table relies on that.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_0 == 39 && SDL_SCANCODE_F1 == 58 &&
                  SDL_SCANCODE_KP_ENTER == 88 && SDL_SCANCODE_LCTRL == 224 &&
                  SDL_SCANCODE_RALT == 230,
              "SDL scancodes are expected to be USB HID keyboard usages");
static_assert(SDL_NUM_SCANCODES == 512, "one remembered code per scancode");

namespace {

// SDL counts middle as 2 and right as 3; the program's numbering has right as 2.
int ProgramButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return sdlButton;  // the extra buttons keep their numbers (4, 5)
    }
}

}  // namespace

SdlInput::SdlInput(SDL_Window* window) : window_(window) {
    SDL_StartTextInput();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        display_ = info.info.x11.display;
}

void SdlInput::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                state_.CloseRequested();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) state_.CloseRequested();
                // Releases that happen while another window (a dialog) has the keyboard never
                // reach us; forget what was held rather than report a stuck Control.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state_.ReleaseAll();
                break;
            case SDL_KEYDOWN: {
                const int code = VirtualKeyFromKey(e.key.keysym.scancode, e.key.keysym.sym);
                // The release must let go of the code the press took, even when the layout
                // changed while the key was held.
                const auto place = static_cast<std::size_t>(e.key.keysym.scancode);
                if (place < codeAtPress_.size()) codeAtPress_[place] = code;
                state_.KeyPressed(code, e.key.repeat != 0);
                break;
            }
            case SDL_KEYUP: {
                int code = VirtualKeyFromKey(e.key.keysym.scancode, e.key.keysym.sym);
                const auto place = static_cast<std::size_t>(e.key.keysym.scancode);
                if (place < codeAtPress_.size() && codeAtPress_[place])
                    code = std::exchange(codeAtPress_[place], 0);
                state_.KeyReleased(code);
                break;
            }
            case SDL_TEXTINPUT:
                state_.TextTyped(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                state_.PointerMoved(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                state_.PointerMoved(e.button.x, e.button.y);
                state_.ButtonPressed(ProgramButton(e.button.button));
                break;
            case SDL_MOUSEBUTTONUP:
                state_.PointerMoved(e.button.x, e.button.y);
                state_.ButtonReleased(ProgramButton(e.button.button));
                break;
            case SDL_MOUSEWHEEL: {
                int notches = e.wheel.y;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                state_.WheelTurned(notches);
                break;
            }
            default:
                break;
        }
    }
    // Outside the window SDL sends no motion (unless a held button captures the pointer), and
    // the last position it reported lies on the window's edge, inside the plot square. Where the
    // pointer really is comes from the desktop, so leaving the window ends the read-out.
    overWindowFromAbove_ = false;
    if (window_ && SDL_GetMouseFocus() != window_ && !state_.AnyButtonHeld()) {
        int gx = 0, gy = 0, wx = 0, wy = 0, ww = 0, wh = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(window_, &wx, &wy);
        SDL_GetWindowSize(window_, &ww, &wh);
        const int x = gx - wx, y = gy - wy;
        state_.PointerMoved(x, y);
        overWindowFromAbove_ = x >= 0 && y >= 0 && x < ww && y < wh;
    }
    state_.EndOfEvents();
    for (const Chore& chore : chores_) chore.run();
}

bool SdlInput::WaitForEvent(int timeoutMs) {
    // Over another window that lies on ours the pointer moves without an event for us, and Poll
    // reads where it is: looked at as often as paced frames would.
    constexpr int kLookAgainMs = 16;
    if (overWindowFromAbove_ && (timeoutMs < 0 || timeoutMs > kLookAgainMs)) timeoutMs = kLookAgainMs;
    if (!display_) return (timeoutMs < 0 ? SDL_WaitEvent(nullptr) : SDL_WaitEventTimeout(nullptr, timeoutMs)) == 1;
    // On X11 the wait is on SDL's connection itself. SDL's own wait wakes itself through a
    // second connection whose errors (a wake-up sent to a window being destroyed) reach Xlib's
    // default handler, which ends the process, when SDL closes it at exit.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) || SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT))
        return true;
    // Sends what the frame asked of the server and takes in what came meanwhile.
    if (XPending(display_) > 0) return true;
    // Anything from the server ends the wait, even what gives no event (another program's
    // clipboard request, answered at the next Poll); so does a signal (SIGTERM and SIGINT, which
    // SDL turns into a close request at that Poll).
    // A chore's descriptor ends it as well: a request for the clipboard's text on the owner's own
    // connection, room in a pipe that lines wait for.
    std::vector<pollfd> watched{{ConnectionNumber(display_), POLLIN, 0}};
    for (const Chore& chore : chores_) {
        if (!chore.wakeOn) continue;
        const WakeOn on = chore.wakeOn();
        if (on.workLeft) return true;
        if (on.fd >= 0) watched.push_back({on.fd, on.events, 0});
    }
    return poll(watched.data(), watched.size(), timeoutMs) != 0;
}

}  // namespace plat
