#!/usr/bin/env bash
# A still picture is not drawn again: with the pointer parked and nothing changing, the window is
# hardly ever presented; a moving pointer over the plot presents frames again.
source "$(dirname "$0")/lib.sh"
E2E_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
E2E_TMP=$(mktemp -d /tmp/curvemill-e2e.XXXXXX)
trap e2e_cleanup EXIT
e2e_display

# Every presented frame adds a byte to a file: a buffer swap, or where the driver offers it, the
# copies of the changed parts of the back buffer to the window (those of one frame come together).
cat > "$E2E_TMP/swaps.c" <<'END_OF_C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
typedef struct SDL_Window SDL_Window;
static void presented(int part) {
    static FILE* log;
    static long long last;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec;
    const int sameFrame = part && ns - last < 1000000;
    last = ns;
    if (sameFrame) return;
    if (!log) log = fopen(getenv("SWAP_LOG"), "a");
    if (log) { fputc('s', log); fflush(log); }
}
void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*);
    if (!real) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    presented(0);
}
typedef void (*CopySubBuffer)(void*, unsigned long, int, int, int, int);
static CopySubBuffer realCopy;
static void CountedCopy(void* display, unsigned long drawable, int x, int y, int w, int h) {
    realCopy(display, drawable, x, y, w, h);
    presented(1);
}
void* glXGetProcAddressARB(const unsigned char* name) {
    static void* (*real)(const unsigned char*);
    if (!real) real = (void* (*)(const unsigned char*))dlsym(RTLD_NEXT, "glXGetProcAddressARB");
    void* found = real(name);
    if (found && strcmp((const char*)name, "glXCopySubBufferMESA") == 0) {
        realCopy = (CopySubBuffer)found;
        return (void*)CountedCopy;
    }
    return found;
}
END_OF_C
cc -shared -fPIC -o "$E2E_TMP/swaps.so" "$E2E_TMP/swaps.c" -ldl || e2e_fail "cannot build the swap counter"
export SWAP_LOG="$E2E_TMP/swaps"
# A sanitized build wants its runtime loaded before any other preloaded library.
asan=$(ldd "$E2E_BIN" | awk '/libasan/ { print $3 }')
LD_PRELOAD="${asan:+$asan }$E2E_TMP/swaps.so" e2e_launch "$E2E_ROOT"
e2e_panel
swaps() { stat -c %s "$SWAP_LOG"; }

# Still: at most the frame-rate figure's changes (once a second at most) over two seconds.
e2e_park
sleep 1
before=$(swaps)
sleep 2
still=$(( $(swaps) - before ))
[ "$still" -le 4 ] || e2e_fail "$still frames presented in two still seconds"
[ "$before" -ge 1 ] || e2e_fail "no frame was ever presented"

# Moving over the plot changes the read-out every frame.
before=$(swaps)
for x in $(seq 100 4 300); do xdotool mousemove --window "$E2E_WID" "$x" 200; sleep 0.02; done
moving=$(( $(swaps) - before ))
[ "$moving" -ge 10 ] || e2e_fail "only $moving frames presented while the pointer moved"

e2e_alive || e2e_fail "the program died"
echo "still frames: ok"
