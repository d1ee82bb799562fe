#pragma once
// Whole lines to a descriptor that may take them more slowly than they come: a pipe whose reader
// is slow, or has stopped reading. Nothing ever waits for the reader while the program runs: a
// line is written as far as the descriptor takes it at once, and the rest waits in the queue,
// written on by Flush, which the program calls every frame. So a reader gets each line whole, in
// order, and never the start of one glued to another.
//
// The queue holds at most `bound` bytes: a line that finds it too full for the whole of it is
// dropped whole (a line that finds it empty is always taken, so one line longer than the bound
// still goes out). Once the reader has gone away, nothing is kept: what waits and what comes is
// dropped, since nobody can read it.
#include <cstddef>
#include <deque>
#include <string>

namespace plat {

class LineQueue {
public:
    // The longest text a paste brings (SelectionLimits), printed once, with room to spare.
    static constexpr std::size_t kDefaultBound = 64u * 1024 * 1024;

    explicit LineQueue(int fd, std::size_t bound = kDefaultBound) : fd_(fd), bound_(bound) {}

    // Queues `text` and its line end, CR LF, and writes what the descriptor takes now. The text
    // is kept as given (moved in, never copied); running out of memory for the queue's own
    // bookkeeping throws std::bad_alloc with nothing queued.
    void Add(std::string text);
    // Writes on what waits, as far as the descriptor takes it without waiting.
    void Flush();
    // Writes on for at most `ms` milliseconds, waiting for the reader in between: for the end of
    // the program, when no later frame will flush. What the reader has not taken by then is lost.
    void Drain(int ms);
    // Bytes waiting to be written, line ends included.
    std::size_t Waiting() const { return waiting_; }

private:
    int fd_;
    std::size_t bound_;
    std::deque<std::string> lines_;  // the texts, without their line ends
    std::size_t written_ = 0;        // bytes of the first line (its end included) written already
    std::size_t waiting_ = 0;
};

}  // namespace plat
