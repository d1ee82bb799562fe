#pragma once
// The program's one window: SDL2 with a double-buffered OpenGL 2.1 compatibility context,
// a client area of a fixed size, not resizable, centred on the desktop and shown at once.
#include <memory>
#include <string>
#include <vector>

#include "gfx/Canvas.h"

struct SDL_Window;
struct _XDisplay;  // Xlib's Display

namespace plat {

class Window {
public:
    // Starts SDL (video and events), opens the window with `title` as its caption and makes its
    // OpenGL context current. On failure returns nullptr and puts a one-line reason into `error`.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Window* Handle() const { return window_; }
    // Presents the back buffer; does not wait for the vertical blank.
    void Swap();
    // Whether the back buffer can be shown in parts without a swap (Mesa's GLX can): it then
    // keeps its picture between frames.
    bool KeepsBackBuffer() const { return copySubBuffer_ != nullptr; }
    // Whether the window may have lost content (see ScreenDamage.h) since a frame was last
    // presented. Damage that comes after this call counts for the next frame.
    bool Damaged();
    // Shows the frame in the back buffer: the parts named (window pixels) when the back buffer is
    // kept, all of it by a swap otherwise.
    void Present(const std::vector<gfx::Rect>& parts);
    // Shows `icon` (RGBA) in task bars and window switchers; an empty image changes nothing.
    void SetIcon(const gfx::Image& icon);

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int width_ = 0;
    int height_ = 0;
    // Shows a part of the back buffer; nullptr when the driver cannot.
    void (*copySubBuffer_)(_XDisplay*, unsigned long, int, int, int, int) = nullptr;
    unsigned damageSeen_ = 0;     // ScreenDamageCount() of the frame presented last
    unsigned damageChecked_ = 0;  // ScreenDamageCount() at the last Damaged()
};

}  // namespace plat
