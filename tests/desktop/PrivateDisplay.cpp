#include "PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Xvfb is ready in about 160 ms; a loaded machine takes longer.
constexpr int kStartMilliseconds = 10000;

}  // namespace

PrivateDisplay::PrivateDisplay() {
    int pipe_[2];
    if (pipe(pipe_) != 0) {
        error_ = "no pipe for Xvfb";
        return;
    }
    server_ = fork();
    if (server_ < 0) {
        error_ = "cannot start Xvfb";
        close(pipe_[0]);
        close(pipe_[1]);
        return;
    }
    if (server_ == 0) {
        // Xvfb picks a free display itself and writes its number once it is ready; -noreset keeps
        // it from resetting (and refusing clients meanwhile) when its last client leaves.
        close(pipe_[0]);
        const std::string fd = std::to_string(pipe_[1]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_[1]);
    std::string number;
    pollfd wait{pipe_[0], POLLIN, 0};
    for (;;) {
        const int ready = poll(&wait, 1, kStartMilliseconds);
        if (ready < 0 && errno == EINTR) continue;
        char c = 0;
        if (ready <= 0 || read(pipe_[0], &c, 1) != 1) break;
        if (c == '\n') break;
        number += c;
    }
    close(pipe_[0]);
    if (number.empty()) {
        error_ = "Xvfb did not start (scripts/install-deps.sh installs it)";
        return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    // Mesa would write its shader cache into the user's cache.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
}

PrivateDisplay::~PrivateDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    int status = 0;
    while (waitpid(server_, &status, 0) < 0 && errno == EINTR) {}
    unsetenv("DISPLAY");
}
