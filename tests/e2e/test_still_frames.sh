#!/usr/bin/env bash
# A still picture is not drawn again: with the pointer parked and nothing changing, the window is
# hardly ever presented; a moving pointer over the plot presents frames again.
source "$(dirname "$0")/lib.sh"
E2E_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
E2E_TMP=$(mktemp -d /tmp/curvemill-e2e.XXXXXX)
trap e2e_cleanup EXIT
e2e_display

# Every presented frame (buffer swap) adds a byte to a file.
cat > "$E2E_TMP/swaps.c" <<'END_OF_C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
typedef struct SDL_Window SDL_Window;
void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*);
    static FILE* log;
    if (!real) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    if (!log) log = fopen(getenv("SWAP_LOG"), "a");
    if (log) { fputc('s', log); fflush(log); }
}
END_OF_C
cc -shared -fPIC -o "$E2E_TMP/swaps.so" "$E2E_TMP/swaps.c" -ldl || e2e_fail "cannot build the swap counter"
export SWAP_LOG="$E2E_TMP/swaps"
LD_PRELOAD="$E2E_TMP/swaps.so" e2e_launch "$E2E_ROOT"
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
