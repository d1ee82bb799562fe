#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace plat {

namespace {

// How long a reader that has taken part of a text may keep the rest waiting.
constexpr int kStuckReaderMs = 100;

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

void SecureStandardStreams() {
    // open() takes the lowest free number, so filling them in order puts each on its own place.
    for (int fd = 0; fd <= 2; ++fd) {
        if (IsOpen(fd)) continue;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    signal(SIGPIPE, SIG_IGN);
    MakePipeWritesNonBlocking(1);
    MakePipeWritesNonBlocking(2);
}

void MakePipeWritesNonBlocking(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    // Setting O_NONBLOCK on the descriptor itself would change the open file the parent shares.
    // Opening the pipe again through /proc gives a file of our own for the same pipe.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int own = open(self.c_str(), O_WRONLY | O_NONBLOCK);
    if (own < 0) return;  // no /proc, or no reader left: writes then just fail
    dup2(own, fd);
    close(own);
}

bool WriteOrDrop(int fd, const char* data, std::size_t size) {
    std::size_t written = 0;
    int waitedMs = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full pipe: drop a text that has not started; a started one may wait a little for
        // the reader, so that a slow but live reader still gets whole lines.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && written > 0 &&
            waitedMs < kStuckReaderMs) {
            pollfd p{fd, POLLOUT, 0};
            const int slice = 10;
            poll(&p, 1, slice);
            waitedMs += slice;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace plat
