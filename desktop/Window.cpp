#include "desktop/Window.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "desktop/ScreenDamage.h"

namespace plat {

namespace {

// Xlib's default error handler ends the process. SDL answers clipboard requests from other
// programs, and a requestor that has gone away meanwhile turns that answer into a BadWindow
// error; such errors concern a window that no longer matters, so they are ignored.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

void InstallTolerantXErrorHandler() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) XSetErrorHandler(IgnoreXError);
}

// With no display at all SDL falls back to drivers that draw into memory, and the program
// would run with nobody able to see it. Those are accepted only when asked for by name.
bool VisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    return wanted && std::strstr(wanted, driver) != nullptr;
}

// SDL tries Wayland once X11 has failed, and libwayland, when it cannot even look for a
// compositor (no XDG_RUNTIME_DIR), says so on standard error: without a display that would be a
// second, misleading line beside the program's own. When no compositor can be reached anyway,
// SDL is told the drivers to try without Wayland. A driver the user names is left alone.
void SkipUnreachableWayland() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    if ((runtime && *runtime) || SDL_getenv("WAYLAND_SOCKET") || (display && display[0] == '/')) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || std::strcmp(name, "wayland") == 0) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

std::string Reason(const char* what) {
    std::string text = what;
    const char* sdl = SDL_GetError();
    if (sdl && *sdl) text += std::string(": ") + sdl;
    return text;
}

// "2.1 Mesa ..." or "4.5 (Compatibility Profile) Mesa ..." -> major and minor.
bool VersionAtLeast(const char* version, int wantMajor, int wantMinor) {
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

// Any change to the window itself (exposed, shown, restored, moved, focus gained or lost) may have
// lost its content or changes what the panel shows.
int WatchWindowEvents(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT) MarkScreenDamaged();
    return 0;
}

// Mesa's GLX copies a part of the back buffer to the window without swapping. The back buffer
// then never loses its content: it is the picture kept between frames, drawn in part and shown in
// part. nullptr where the driver lacks it; then every changed frame is drawn whole and swapped.
using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
CopySubBuffer FindCopySubBuffer() {
    Display* display = glXGetCurrentDisplay();
    const char* extensions = display ? glXQueryExtensionsString(display, DefaultScreen(display)) : nullptr;
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return nullptr;
    return reinterpret_cast<CopySubBuffer>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height,
                                     std::string& error) {
    SkipUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = Reason("cannot start the display");
        return nullptr;
    }
    if (!VisibleDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        error = "cannot open the window: no display (is DISPLAY set?)";
        return nullptr;
    }
    InstallTolerantXErrorHandler();
    std::unique_ptr<Window> window(new Window());
    window->width_ = width;
    window->height_ = height;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    // Centred in whole pixels: half the desktop minus half the client area, each halved by
    // integer division.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        x = desktop.w / 2 - width / 2;
        y = desktop.h / 2 - height / 2;
    }
    // No SDL_WINDOW_RESIZABLE: a fixed-size window has a caption, a system menu and a minimise
    // button but no maximise button and no sizing border.
    window->window_ = SDL_CreateWindow(title.c_str(), x, y, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window->window_) {
        error = Reason("cannot open the window");
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = Reason("cannot create an OpenGL 2.1 context");
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window->window_, window->context_) != 0) {
        error = Reason("cannot use the OpenGL context");
        return nullptr;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!VersionAtLeast(version, 2, 1)) {
        error = std::string("OpenGL 2.1 is needed, the driver offers ") + (version ? version : "none");
        return nullptr;
    }
    // Frames are paced in software; a swap must not wait for the vertical blank as well. Some
    // drivers (Xvfb's) refuse to change the interval, which changes nothing then.
    SDL_GL_SetSwapInterval(0);
    window->copySubBuffer_ = FindCopySubBuffer();
    SDL_AddEventWatch(WatchWindowEvents, nullptr);
    window->damageSeen_ = window->damageChecked_ = ScreenDamageCount();
    return window;
}

Window::~Window() {
    SDL_DelEventWatch(WatchWindowEvents, nullptr);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::Damaged() {
    damageChecked_ = ScreenDamageCount();
    return damageChecked_ != damageSeen_;
}

void Window::Present(const std::vector<gfx::Rect>& parts) {
    if (copySubBuffer_) {
        Display* display = glXGetCurrentDisplay();
        const GLXDrawable drawable = glXGetCurrentDrawable();
        // OpenGL counts rows from the bottom of the window.
        for (const gfx::Rect& r : parts) copySubBuffer_(display, drawable, r.x, height_ - (r.y + r.h), r.w, r.h);
    } else {
        Swap();
    }
    damageSeen_ = damageChecked_;
}

void Window::SetIcon(const gfx::Image& icon) {
    if (icon.Empty() || icon.rgba.size() < size_t(icon.width) * icon.height * 4) return;
    // SDL copies the pixels into the window's icon property; the surface only lends them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()),
                                                              icon.width, icon.height, 32, icon.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

}  // namespace plat
