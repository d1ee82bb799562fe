#pragma once
// What the owner of an X11 selection (the program, once it has copied a text) sends to the
// programs that ask for its text, kept apart from Xlib so that it can be tested without an X
// server. A text up to one piece goes whole, in one property; a larger one in pieces (the INCR
// transfer): the owner announces it, and each time the requestor deletes the property, asking for
// more, the owner sets the next piece, an empty one last.
//
// The owner answers between frames and never waits for a requestor, so a requestor that stops
// reading costs a transfer's place and nothing else; it loses that place once it has not asked
// for a piece within `readerMs`. A text copied anew does not change the transfers already running:
// each keeps the text it started with.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class SelectionServing {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::size_t pieceBytes = 1u << 20;  // the most one property holds
        int readerMs = 3000;                // for a requestor to ask for the next piece
        std::size_t maxTransfers = 8;       // transfers in pieces at once; more are refused
    };

    explicit SelectionServing(const Limits& limits) : limits_(limits), text_(std::make_shared<const std::string>()) {}

    // The text offered from now on (moved in: it may be tens of megabytes).
    void Offer(std::string text);
    const std::string& Text() const { return *text_; }

    enum class Answer {
        Whole,     // set the property to Text()
        InPieces,  // set the property to INCR with Text().size(); pieces follow on its deletions
        Refuse,    // too many transfers in pieces are running
    };
    // A request from window `requestor` for the text, into its property `property`. A request for
    // the same property while a transfer into it runs replaces that transfer.
    Answer Request(unsigned long requestor, unsigned long property, Clock::time_point now);

    // The requestor deleted `property` of `requestor`. True when a transfer waits for that: `piece`
    // is then the next piece to set (empty for the end, after which the transfer is over).
    bool NextPiece(unsigned long requestor, unsigned long property, Clock::time_point now,
                   std::string_view& piece);

    // Ends the transfers whose requestor has not asked for a piece in time; returns their
    // requestors.
    std::vector<unsigned long> Expire(Clock::time_point now);

    // Whether a transfer into some property of `requestor` is running (whose deletions matter).
    bool Serves(unsigned long requestor) const;
    std::size_t Running() const { return transfers_.size(); }

private:
    struct Transfer {
        unsigned long requestor;
        unsigned long property;
        std::shared_ptr<const std::string> text;
        std::size_t sent;                // bytes of the text set so far
        bool ended;                      // the empty piece has been set
        Clock::time_point askBy;
    };

    Limits limits_;
    std::shared_ptr<const std::string> text_;
    std::vector<Transfer> transfers_;
};

}  // namespace plat
