#pragma once
// What a window shows, read back from the X server (not from OpenGL): the picture a person sees.
#include "gfx/Canvas.h"

struct SDL_Window;

// The window's client area as opaque RGBA, after the renderer and the X server have finished
// what they were given; an empty image when it cannot be read.
gfx::Image WindowPixels(SDL_Window* window);
