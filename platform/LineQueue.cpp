#include "platform/LineQueue.h"

#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

namespace plat {

namespace {

const char kLineEnd[] = "\r\n";
constexpr std::size_t kLineEndSize = sizeof kLineEnd - 1;

}  // namespace

void LineQueue::Add(std::string text) {
    const std::size_t size = text.size() + kLineEndSize;
    if (!lines_.empty() && (waiting_ > bound_ || size > bound_ - waiting_)) return;
    lines_.push_back(std::move(text));
    waiting_ += size;
    Flush();
}

void LineQueue::Flush() {
    while (!lines_.empty()) {
        const std::string& text = lines_.front();
        // The text's rest and its line end in one write, so that a reader that keeps up gets
        // each line from a single write.
        iovec parts[2];
        int count = 0;
        if (written_ < text.size()) parts[count++] = {const_cast<char*>(text.data() + written_), text.size() - written_};
        const std::size_t endFrom = written_ > text.size() ? written_ - text.size() : 0;
        parts[count++] = {const_cast<char*>(kLineEnd + endFrom), kLineEndSize - endFrom};
        const ssize_t n = writev(fd_, parts, count);
        if (n > 0) {
            written_ += static_cast<std::size_t>(n);
            waiting_ -= static_cast<std::size_t>(n);
            if (written_ == text.size() + kLineEndSize) {
                lines_.pop_front();
                written_ = 0;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // The reader has gone away, or the descriptor cannot be written at all: nobody will
        // read what waits.
        lines_.clear();
        written_ = waiting_ = 0;
        return;
    }
}

void LineQueue::Drain(int ms) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        Flush();
        if (lines_.empty()) return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return;
        pollfd p{fd_, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(left));
    }
}

}  // namespace plat
