#include "platform/SelectionReading.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace plat {

SelectionDeadlines::SelectionDeadlines(const SelectionLimits& limits, Clock::time_point start)
    : limits_(limits),
      start_(start),
      end_(start + std::chrono::milliseconds(limits.totalMs)),
      next_(start + std::chrono::milliseconds(limits.answerMs)) {}

void SelectionDeadlines::Announced(std::size_t bytes) {
    const std::size_t counted = std::min(bytes, limits_.maxBytes);
    const double mib = static_cast<double>(counted) / (1024.0 * 1024.0);
    const auto extra = std::chrono::milliseconds(static_cast<long long>(mib * limits_.msPerMiB));
    const Clock::time_point end = start_ + std::chrono::milliseconds(limits_.totalMs) + extra;
    if (end > end_) end_ = end;
}

void SelectionDeadlines::Answered(Clock::time_point now) {
    next_ = now + std::chrono::milliseconds(limits_.answerMs);
}

SelectionReading::Step SelectionReading::First(const SelectionProperty& answer) {
    if (done_ || inPieces_) return Step::Failed;
    if (IsText(answer)) {
        if (answer.bytes.size() > maxBytes_) return Step::Failed;
        text_ = answer.bytes;
        done_ = true;
        return Step::Done;
    }
    if (!answer.present || answer.type != atoms_.incr || answer.format != 32) return Step::Failed;
    inPieces_ = true;
    // The owner's estimate of the whole size, when it gives one: reserving it once spares the
    // copies a growing text would make (a transfer in pieces is a megabyte or more).
    if (answer.bytes.size() >= sizeof(long)) {
        long estimate = 0;
        std::memcpy(&estimate, answer.bytes.data(), sizeof estimate);
        if (estimate > 0) {
            announced_ = static_cast<std::size_t>(estimate);
            // Room that cannot be had now is no reason to refuse: the text may be smaller.
            try {
                text_.reserve(std::min(announced_, maxBytes_));
            } catch (const std::bad_alloc&) {
            }
        }
    }
    return Step::NeedPiece;
}

SelectionReading::Step SelectionReading::Piece(const SelectionProperty& piece) {
    if (!inPieces_ || done_) return Step::Failed;
    if (!IsText(piece)) return Step::Failed;
    if (piece.bytes.empty()) {
        done_ = true;
        return Step::Done;
    }
    if (piece.bytes.size() > maxBytes_ - text_.size()) return Step::Failed;
    text_ += piece.bytes;
    return Step::NeedPiece;
}

std::string SelectionReading::TakeText() {
    if (!done_) return {};
    const auto nul = text_.find('\0');
    if (nul != std::string::npos) text_.resize(nul);
    std::string text;
    text.swap(text_);
    return text;
}

}  // namespace plat
