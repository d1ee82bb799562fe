#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/LineQueue.h"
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
    std::string Drain() const { return Take(SIZE_MAX); }
    // What the pipe holds, up to `most` bytes, read as a slow reader would, 4 KiB at a time.
    std::string Take(std::size_t most) const {
        fcntl(read, F_SETFL, fcntl(read, F_GETFL) | O_NONBLOCK);
        std::string out;
        char buffer[4096];
        ssize_t n;
        while (out.size() < most &&
               (n = ::read(read, buffer, std::min(sizeof buffer, most - out.size()))) > 0)
            out.append(buffer, static_cast<size_t>(n));
        return out;
    }
};

// A line as a failure shows it: a long one by its start and its length.
std::string Shape(const std::string& line) {
    return line.size() <= 40 ? line : line.substr(0, 20) + "... (" + std::to_string(line.size()) + " bytes)";
}

// The lines of a text, each ended by CR LF, with the ends taken off, as Shape shows them; a last
// line without an end comes back marked "<cut>".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(Shape(text.substr(from, end - from)));
    if (from < text.size()) lines.push_back("<cut>" + Shape(text.substr(from)));
    return lines;
}
std::vector<std::string> Shapes(const std::vector<std::string>& lines) {
    std::vector<std::string> shapes;
    for (const std::string& line : lines) shapes.push_back(Shape(line));
    return shapes;
}

// A reader that comes back: everything the queue still holds, read to the end.
std::string ReadToTheEnd(plat::LineQueue& queue, const Pipe& pipe) {
    std::string got;
    while (queue.Waiting() > 0) {
        got += pipe.Drain();
        queue.Flush();
    }
    return got + pipe.Drain();
}

bool NonBlocking(int fd) { return (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }

// The pipe handed over becomes non-blocking for the program alone: the parent's copy of it (a
// shell's) stays blocking.
TEST(StandardStreams, APipeBecomesNonBlockingForTheProgramOnly) {
    Pipe pipe;
    ASSERT_GE(pipe.write, 0);
    const int parentsCopy = dup(pipe.write);
    plat::MakePipeWritesNonBlocking(pipe.write);
    EXPECT_TRUE(NonBlocking(pipe.write));
    EXPECT_FALSE(NonBlocking(parentsCopy));
    close(parentsCopy);
    EXPECT_EQ(write(pipe.write, "1\r\n", 3), 3);
    EXPECT_EQ(pipe.Drain(), "1\r\n");
}

// Terminals and files keep their descriptor untouched.
TEST(StandardStreams, DescriptorsOtherThanPipesAreLeftAlone) {
    char name[] = "/tmp/cm-stream-XXXXXX";
    const int file = mkstemp(name);
    ASSERT_GE(file, 0);
    unlink(name);
    plat::MakePipeWritesNonBlocking(file);
    EXPECT_FALSE(NonBlocking(file));
    close(file);
}

// A reader taking 4 KiB between two frames: a line of 2 MB and the short lines after it arrive
// whole and in order, however often the pipe fills in the middle of one, and nothing waits.
TEST(LineQueue, ASlowReaderGetsEveryLineWholeAndInOrder) {
    Pipe pipe;
    plat::MakePipeWritesNonBlocking(pipe.write);
    plat::LineQueue queue(pipe.write);
    const std::vector<std::string> sent = {"pasted Clip: " + std::string(2'000'000, 'x'), "1", "0", "",
                                           std::string(70'000, 'y'), "Saved"};
    std::string got;
    std::size_t next = 0;
    for (int frame = 0; frame < 2000 && (next < sent.size() || queue.Waiting() > 0); ++frame) {
        if (next < sent.size() && frame % 3 == 0) queue.Add(sent[next++]);
        got += pipe.Take(4096);
        queue.Flush();
    }
    got += pipe.Drain();
    EXPECT_EQ(queue.Waiting(), 0u);
    EXPECT_EQ(Lines(got), Shapes(sent));
}

// A reader that never reads: lines wait up to the bound, and those that find no room are dropped
// whole; a line longer than the bound that finds nothing waiting still goes out whole. What the
// reader finally gets is whole lines, never a part.
TEST(LineQueue, AReaderThatStoppedCostsABoundedQueueOfWholeLines) {
    Pipe pipe;
    plat::MakePipeWritesNonBlocking(pipe.write);
    constexpr std::size_t kBound = 200'000;
    plat::LineQueue queue(pipe.write, kBound);
    const std::string line(999, 'x');  // 1001 bytes with its end
    for (int i = 0; i < 1000; ++i) queue.Add(line);
    EXPECT_LE(queue.Waiting(), kBound);
    EXPECT_GT(queue.Waiting(), kBound - 1001) << "dropped while there was room";
    const std::vector<std::string> lines = Lines(ReadToTheEnd(queue, pipe));
    EXPECT_LT(lines.size(), 1000u);
    for (const std::string& l : lines) ASSERT_EQ(l, Shape(line));

    // Longer than the bound, into an empty queue: kept, and whole.
    const std::string huge(3 * kBound, 'z');
    queue.Add(huge);
    queue.Add("1");  // no room behind it: dropped whole
    EXPECT_EQ(Lines(ReadToTheEnd(queue, pipe)), std::vector<std::string>{Shape(huge)});
}

// A reader that went away: writing fails (as the program's start-up arranges, broken pipes raise
// no signal), nothing is kept for nobody, and the process lives on.
TEST(LineQueue, AReaderThatWentAwayKeepsNothing) {
    void (*old)(int) = std::signal(SIGPIPE, SIG_IGN);
    Pipe pipe;
    plat::MakePipeWritesNonBlocking(pipe.write);
    plat::LineQueue queue(pipe.write);
    queue.Add(std::string(300'000, 'x'));  // fills the pipe; the rest waits
    EXPECT_GT(queue.Waiting(), 0u);
    close(pipe.read);
    pipe.read = -1;
    queue.Flush();
    EXPECT_EQ(queue.Waiting(), 0u);
    queue.Add("1");
    EXPECT_EQ(queue.Waiting(), 0u);
    std::signal(SIGPIPE, old);
}

// The program's end gives a reader that stopped a bounded time, then gives up.
TEST(LineQueue, DrainingForAStoppedReaderEnds) {
    Pipe pipe;
    plat::MakePipeWritesNonBlocking(pipe.write);
    plat::LineQueue queue(pipe.write);
    queue.Add(std::string(300'000, 'x'));
    const auto start = std::chrono::steady_clock::now();
    queue.Drain(50);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_GT(queue.Waiting(), 0u);
}

}  // namespace
