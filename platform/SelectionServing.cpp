/*
 * Keeps the offered text behind a shared pointer and one record for each running transfer in
 * pieces, keyed by requestor window and property. Request answers whole, in pieces or refused, and
 * first drops any earlier transfer into the same property. NextPiece then hands out consecutive
 * slices of that transfer's own text, one on each deletion, ending with an empty slice, and
 * removes the record on the deletion after that. Expire removes records whose deadline has passed.
 */
#include "platform/SelectionServing.h"

#include <algorithm>
#include <utility>

namespace plat {

// Running transfers hold their own pointer, so replacing text_ leaves their text alive and
// unchanged.
void SelectionServing::Offer(std::string text) { text_ = std::make_shared<const std::string>(std::move(text)); }

SelectionServing::Answer SelectionServing::Request(unsigned long requestor, unsigned long property,
                                                    Clock::time_point now) {
    // A new request into a property supersedes the transfer into it: the requestor gave it up.
    transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                    [&](const Transfer& t) { return t.requestor == requestor && t.property == property; }),
                     transfers_.end());
    // With pieceBytes at 1 MiB, a text of exactly 1 MiB goes whole; one byte more starts a
    // transfer.
    if (text_->size() <= limits_.pieceBytes) return Answer::Whole;
    if (transfers_.size() >= limits_.maxTransfers) return Answer::Refuse;
    transfers_.push_back({requestor, property, text_, 0, false, now + std::chrono::milliseconds(limits_.readerMs)});
    return Answer::InPieces;
}

bool SelectionServing::NextPiece(unsigned long requestor, unsigned long property, Clock::time_point now,
                                 std::string_view& piece) {
    const auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                 [&](const Transfer& t) { return t.requestor == requestor && t.property == property; });
    if (it == transfers_.end()) return false;
    if (it->ended) {
        // The requestor deleted the empty piece: the transfer is over.
        transfers_.erase(it);
        return false;
    }
    const std::string& text = *it->text;
    // Sent never passes the text's size, so once all is sent the size is 0 and the piece is the
    // empty end.
    const std::size_t size = std::min(limits_.pieceBytes, text.size() - it->sent);
    piece = std::string_view(text).substr(it->sent, size);
    it->sent += size;
    it->ended = size == 0;
    it->askBy = now + std::chrono::milliseconds(limits_.readerMs);
    return true;
}

std::vector<unsigned long> SelectionServing::Expire(Clock::time_point now) {
    std::vector<unsigned long> ended;
    for (const Transfer& t : transfers_)
        if (t.askBy <= now) ended.push_back(t.requestor);
    if (ended.empty()) return ended;
    transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                    [&](const Transfer& t) { return t.askBy <= now; }),
                     transfers_.end());
    return ended;
}

bool SelectionServing::Serves(unsigned long requestor) const {
    return std::any_of(transfers_.begin(), transfers_.end(),
                       [&](const Transfer& t) { return t.requestor == requestor; });
}

}  // namespace plat
