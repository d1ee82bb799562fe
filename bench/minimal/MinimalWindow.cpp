// The floor the plotter's costs are measured against: the least a window of the same size and
// kind costs on this machine. An SDL2 window with an OpenGL 2.1 context, 1000 by 500, that each
// frame clears, draws 40 grey one-pixel lines with line smoothing on, swaps, and sleeps to 60
// frames per second. Runs until its window is closed or it is sent SIGTERM.
#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>

#include "bench/minimal/MinimalFrame.h"

namespace {

constexpr int kWidth = bench::kMinimalWidth, kHeight = bench::kMinimalHeight, kHz = 60;

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "minimal window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Minimal window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "minimal window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    Uint32 start = SDL_GetTicks();
    for (Uint32 frame = 1;; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) {
                SDL_GL_DeleteContext(context);
                SDL_DestroyWindow(window);
                SDL_Quit();
                return 0;
            }
        bench::DrawMinimalFrame();
        SDL_GL_SwapWindow(window);
        // Frame k is due k/60 s after the start; a late frame restarts the schedule.
        const Uint32 due = start + frame * 1000 / kHz, now = SDL_GetTicks();
        if (static_cast<Sint32>(due - now) > 0) {
            SDL_Delay(due - now);
        } else {
            start = now;
            frame = 0;
        }
    }
}
