/* Preloaded into the program by the measuring scripts and the still-frames test: writes
   "<what> <wall clock ns, as date +%s%N gives it> <process CPU ns>" lines to $CURVEMILL_NOTES:
   "loaded" once every library is loaded (before main), "context" once the window and its OpenGL
   context exist, "swap" once for every presented frame.
   Build: cc -shared -fPIC -O2 -o frame-notes.so frame-notes.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
typedef struct SDL_Window SDL_Window;
static void note(const char* what) {
    static FILE* log;
    if (!log) {
        const char* path = getenv("CURVEMILL_NOTES");
        log = fopen(path ? path : "/dev/null", "a");
        if (!log) return;
    }
    struct timespec wall, cpu;
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    fprintf(log, "%s %lld %lld\n", what, (long long)wall.tv_sec * 1000000000LL + wall.tv_nsec,
            (long long)cpu.tv_sec * 1000000000LL + cpu.tv_nsec);
    fflush(log);
}
__attribute__((constructor)) static void loaded(void) { note("loaded"); }
void* SDL_GL_CreateContext(SDL_Window* window) {
    static void* (*real)(SDL_Window*);
    if (!real) real = (void* (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_CreateContext");
    void* context = real(window);
    note("context");
    return context;
}
/* A presented frame: a swap, or the first of the copies below, which come together. */
static void presented(int part) {
    static long long last;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec;
    const int sameFrame = part && ns - last < 1000000;
    last = ns;
    if (!sameFrame) note("swap");
}
void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*);
    if (!real) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    presented(0);
}
/* Where the driver offers it, the program shows its changed parts of the back buffer without
   swapping, one copy per changed area. */
typedef void (*CopySubBuffer)(void*, unsigned long, int, int, int, int);
static CopySubBuffer realCopy;
static void NotedCopy(void* display, unsigned long drawable, int x, int y, int w, int h) {
    realCopy(display, drawable, x, y, w, h);
    presented(1);
}
void* glXGetProcAddressARB(const unsigned char* name) {
    static void* (*real)(const unsigned char*);
    if (!real) real = (void* (*)(const unsigned char*))dlsym(RTLD_NEXT, "glXGetProcAddressARB");
    void* found = real(name);
    if (found && strcmp((const char*)name, "glXCopySubBufferMESA") == 0) {
        realCopy = (CopySubBuffer)found;
        return (void*)NotedCopy;
    }
    return found;
}
