/*
 * Reads an SDL window's client area back from the X server as opaque RGBA. It gets the X display
 * and window behind the SDL window, waits for OpenGL and the server to finish, fetches the area
 * with XGetImage and splits each pixel by the image's channel masks. It returns an empty picture
 * when the window is not on X11 or no image comes back.
 */
#include "WindowPixels.h"

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Shifts mask and pixel down to the mask's lowest set bit; for mask 0xff00 and pixel 0x123456 the
// shift is 8 and the channel is 0x34.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return std::uint8_t((pixel >> shift) & mask);
}

}  // namespace

gfx::Image WindowPixels(SDL_Window* window) {
    gfx::Image picture;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return picture;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    Display* display = info.info.x11.display;
    // Finishing OpenGL and then syncing with the server lets the read see every draw and present
    // issued before it.
    glFinish();
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            std::uint8_t* to = &picture.rgba[(size_t(y) * width + x) * 4];
            to[0] = Channel(p, image->red_mask);
            to[1] = Channel(p, image->green_mask);
            to[2] = Channel(p, image->blue_mask);
            to[3] = 255;
        }
    XDestroyImage(image);
    return picture;
}
