#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace plat {

namespace {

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

}  // namespace plat
