#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "platform/StandardStreams.h"

namespace {

struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        if (pipe(fds) == 0) read = fds[0], write = fds[1];
    }
    ~Pipe() {
        if (read >= 0) close(read);
        if (write >= 0) close(write);
    }
    std::string Drain() const {
        fcntl(read, F_SETFL, fcntl(read, F_GETFL) | O_NONBLOCK);
        std::string out;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(read, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
        return out;
    }
};

bool NonBlocking(int fd) { return (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }

// A reader that never reads: once the pipe is full, lines are dropped instead of stalling the
// writer, every line that got through is whole, and the parent's copy of the pipe stays blocking.
TEST(StandardStreams, AFullPipeDropsLinesWithoutStalling) {
    Pipe pipe;
    ASSERT_GE(pipe.write, 0);
    const int parentsCopy = dup(pipe.write);
    plat::MakePipeWritesNonBlocking(pipe.write);
    EXPECT_TRUE(NonBlocking(pipe.write));
    EXPECT_FALSE(NonBlocking(parentsCopy));
    close(parentsCopy);

    const std::string line = std::string(100, 'x') + "\r\n";
    int written = 0, dropped = 0;
    for (int i = 0; i < 5000; ++i) (plat::WriteOrDrop(pipe.write, line.data(), line.size()) ? written : dropped)++;
    EXPECT_GT(written, 0);
    EXPECT_GT(dropped, 0) << "5000 lines cannot fit into a pipe nobody reads";
    const std::string got = pipe.Drain();
    EXPECT_EQ(got.size(), written * line.size());
    EXPECT_EQ(got.find_first_not_of("x\r\n"), std::string::npos);

    // Emptied, the pipe takes lines again.
    EXPECT_TRUE(plat::WriteOrDrop(pipe.write, line.data(), line.size()));
    EXPECT_EQ(pipe.Drain(), line);
}

// A reader that has gone away: the write fails and the process lives on (as the program's
// start-up arranges, broken pipes do not raise a signal).
TEST(StandardStreams, AReaderThatWentAwayFailsTheWriteOnly) {
    void (*old)(int) = signal(SIGPIPE, SIG_IGN);
    Pipe pipe;
    close(pipe.read);
    pipe.read = -1;
    plat::MakePipeWritesNonBlocking(pipe.write);  // no reader: left as it is
    EXPECT_FALSE(plat::WriteOrDrop(pipe.write, "1\r\n", 3));
    signal(SIGPIPE, old);
}

// Terminals and files keep their descriptor untouched.
TEST(StandardStreams, DescriptorsOtherThanPipesAreLeftAlone) {
    char name[] = "/tmp/cm-stream-XXXXXX";
    const int file = mkstemp(name);
    ASSERT_GE(file, 0);
    unlink(name);
    plat::MakePipeWritesNonBlocking(file);
    EXPECT_FALSE(NonBlocking(file));
    EXPECT_TRUE(plat::WriteOrDrop(file, "ab", 2));
    EXPECT_EQ(lseek(file, 0, SEEK_CUR), 2);
    close(file);
}

}  // namespace
