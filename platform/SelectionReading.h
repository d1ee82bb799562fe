#pragma once
// What a requestor makes of the answers of another program that owns an X11 selection, kept apart
// from Xlib so that it can be tested and fuzzed without an X server. The owner answers a request
// for text with a property holding the text, or with an INCR property announcing a transfer in
// pieces, each piece a new value of the same property and an empty piece the end.
#include <chrono>
#include <cstddef>
#include <string>

namespace plat {

// How long a paste may take and how large a text it may bring. A reader blocks the frames while
// it waits, so every wait has an end that nothing the owner sends can move: only a real new piece
// gives the next one its own `answerMs`, and none goes past the end of the whole transfer.
//
// The whole transfer has `totalMs`, and a transfer in pieces whose owner announces its size gets
// `msPerMiB` more for each MiB announced, counted up to `maxBytes`: 4 s for a small text, 5 s for
// an announced 8 MiB, 12 s at most (64 MiB). A text of 60 MB read in pieces took 3.9 s on a loaded
// machine of two cores, so the budget leaves room for three times that rate of reading.
struct SelectionLimits {
    int answerMs = 1000;                          // for the owner's first answer and each piece
    int totalMs = 4000;                           // for the whole transfer, before its size is known
    int msPerMiB = 125;                           // for each MiB a transfer in pieces announces
    std::size_t maxBytes = 64u * 1024 * 1024;     // larger texts are not read
};

// The deadlines of one reading, which every wait for the owner gives up at.
class SelectionDeadlines {
public:
    using Clock = std::chrono::steady_clock;

    SelectionDeadlines(const SelectionLimits& limits, Clock::time_point start);
    // The owner announced a transfer in pieces of `bytes` (its own estimate): the whole transfer
    // may take the time that size is given, within the largest budget.
    void Announced(std::size_t bytes);
    // The owner answered, or a piece came: the next one has its own time from `now` on.
    void Answered(Clock::time_point now);
    // When the wait for the owner's next answer or piece gives up.
    Clock::time_point Next() const { return next_ < end_ ? next_ : end_; }
    Clock::time_point End() const { return end_; }

private:
    SelectionLimits limits_;
    Clock::time_point start_, end_, next_;
};

// A property as the requestor read it. Atoms are X11 atom numbers.
struct SelectionProperty {
    bool present = false;  // false: the owner named no property, or never set the one it named
    unsigned long type = 0;
    int format = 0;        // 8, 16 or 32 bits per item
    std::string bytes;     // the items as read, for format 8 the text's bytes
};

struct SelectionAtoms {
    unsigned long utf8 = 0;    // UTF8_STRING, the type asked for
    unsigned long latin1 = 0;  // STRING, which some owners answer with
    unsigned long incr = 0;    // INCR
};

class SelectionReading {
public:
    enum class Step { NeedPiece, Done, Failed };

    SelectionReading(const SelectionAtoms& atoms, std::size_t maxBytes) : atoms_(atoms), maxBytes_(maxBytes) {}

    // The owner's answer to the request. A text property ends the reading; INCR asks for pieces.
    // Anything else (no property, a type that is not text, a format other than 8) is a failure:
    // nothing the owner sent can be taken for the clipboard's text.
    Step First(const SelectionProperty& answer);
    // The next piece of a transfer in pieces. A piece that is not text of format 8 breaks the
    // transfer off, as does one that takes the text past the limit; the pieces before it are
    // never handed out as if they were the whole.
    Step Piece(const SelectionProperty& piece);

    // The text read, up to a NUL byte (as a C string would hold it); only after Step::Done.
    std::string TakeText();
    // The size a transfer in pieces announced, 0 when it gave none (or the answer was whole).
    std::size_t AnnouncedBytes() const { return announced_; }

private:
    bool IsText(const SelectionProperty& p) const {
        return p.present && p.format == 8 && (p.type == atoms_.utf8 || p.type == atoms_.latin1);
    }

    SelectionAtoms atoms_;
    std::size_t maxBytes_;
    std::string text_;
    std::size_t announced_ = 0;
    bool inPieces_ = false;
    bool done_ = false;
};

}  // namespace plat
