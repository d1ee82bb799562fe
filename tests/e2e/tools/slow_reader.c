/* A reader of a pipe that keeps up only in part, for the tests of the program's standard output:
 * it reads at most BYTES at a time from standard input, writes them to standard output, pauses
 * MS milliseconds, and so on until the input ends.
 *
 *   slow_reader BYTES MS < pipe > file
 */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3 || atol(argv[1]) <= 0 || atol(argv[2]) < 0) {
        fprintf(stderr, "usage: %s BYTES MS\n", argv[0]);
        return 2;
    }
    const size_t chunk = (size_t)atol(argv[1]);
    const long ms = atol(argv[2]);
    char* buffer = malloc(chunk);
    if (!buffer) return 1;
    for (;;) {
        const ssize_t n = read(0, buffer, chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        if (fwrite(buffer, 1, (size_t)n, stdout) != (size_t)n || fflush(stdout) != 0) return 1;
        const struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
        nanosleep(&pause, NULL);
    }
    free(buffer);
    return 0;
}
