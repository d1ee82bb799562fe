#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SelectionServing.h"

namespace {

using Answer = plat::SelectionServing::Answer;
using Clock = plat::SelectionServing::Clock;
using std::chrono::milliseconds;

plat::SelectionServing::Limits SmallPieces() {
    plat::SelectionServing::Limits limits;
    limits.pieceBytes = 1000;
    limits.readerMs = 3000;
    limits.maxTransfers = 2;
    return limits;
}

// What a requestor that deletes the property each time it has read it gets, joined; "<none>"
// when a deletion found no transfer before the end.
std::string ReadAll(plat::SelectionServing& serving, unsigned long requestor, unsigned long property,
                    Clock::time_point now, int* pieces = nullptr) {
    std::string got;
    std::string_view piece;
    for (int n = 1;; ++n) {
        if (!serving.NextPiece(requestor, property, now, piece)) return "<none>";
        if (piece.empty()) {
            if (pieces) *pieces = n;
            return got;
        }
        EXPECT_LE(piece.size(), 1000u);
        got.append(piece);
    }
}

std::string Text(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

TEST(SelectionServing, ATextUpToAPieceGoesWholeALargerOneInPieces) {
    plat::SelectionServing serving(SmallPieces());
    const Clock::time_point now{};
    for (std::size_t size : {0u, 1u, 1000u}) {
        serving.Offer(Text(size));
        EXPECT_EQ(serving.Request(7, 1, now), Answer::Whole) << size;
        EXPECT_EQ(serving.Running(), 0u);
    }
    for (std::size_t size : {1001u, 2000u, 20'500u}) {
        serving.Offer(Text(size));
        ASSERT_EQ(serving.Request(7, 1, now), Answer::InPieces) << size;
        int pieces = 0;
        EXPECT_EQ(ReadAll(serving, 7, 1, now, &pieces), Text(size)) << size;
        EXPECT_EQ(pieces, static_cast<int>((size + 999) / 1000) + 1) << "pieces of 1000 bytes and the empty end";
        // The requestor deletes the empty end: the transfer is over and frees its place.
        std::string_view piece;
        EXPECT_FALSE(serving.NextPiece(7, 1, now, piece));
        EXPECT_EQ(serving.Running(), 0u);
        EXPECT_FALSE(serving.Serves(7));
    }
}

// Transfers run side by side, each with the text it started with, up to the limit; a requestor
// that stops asking loses its place after the reader's time, and the others go on.
TEST(SelectionServing, TransfersRunApartAndAStoppedReaderLosesItsPlace) {
    plat::SelectionServing serving(SmallPieces());
    const Clock::time_point start{};
    const std::string first = Text(5000), second(3000, '#');
    serving.Offer(first);
    ASSERT_EQ(serving.Request(10, 1, start), Answer::InPieces);
    std::string_view piece;
    ASSERT_TRUE(serving.NextPiece(10, 1, start, piece));  // one piece, then the reader stops
    serving.Offer(second);
    ASSERT_EQ(serving.Request(11, 1, start), Answer::InPieces);
    EXPECT_EQ(serving.Request(12, 1, start), Answer::Refuse) << "a third transfer at once";
    EXPECT_EQ(serving.Text(), second);

    // Requestor 11 keeps asking, 10 has stopped.
    std::string got;
    Clock::time_point now = start;
    for (;;) {
        now += milliseconds(1000);
        serving.Expire(now);
        ASSERT_TRUE(serving.NextPiece(11, 1, now, piece));
        if (piece.empty()) break;
        got.append(piece);
    }
    EXPECT_EQ(got, second);
    EXPECT_FALSE(serving.Serves(10)) << "the stopped reader still holds a place after " << (now - start).count();
    EXPECT_EQ(serving.Expire(now + milliseconds(3000)), std::vector<unsigned long>{11});
    EXPECT_EQ(serving.Running(), 0u);
    EXPECT_EQ(serving.Request(12, 1, now), Answer::InPieces) << "the places are free again";
}

// A deletion that no transfer waits for (another property, another window, a whole answer
// deleted) sets nothing; a new request into a property starts its transfer afresh.
TEST(SelectionServing, OnlyTheTransfersOwnDeletionsAskForPieces) {
    plat::SelectionServing serving(SmallPieces());
    const Clock::time_point now{};
    serving.Offer(Text(2500));
    ASSERT_EQ(serving.Request(20, 5, now), Answer::InPieces);
    std::string_view piece;
    EXPECT_FALSE(serving.NextPiece(20, 6, now, piece));
    EXPECT_FALSE(serving.NextPiece(21, 5, now, piece));
    ASSERT_TRUE(serving.NextPiece(20, 5, now, piece));
    EXPECT_EQ(piece, Text(1000));
    ASSERT_EQ(serving.Request(20, 5, now), Answer::InPieces);
    EXPECT_EQ(serving.Running(), 1u);
    EXPECT_EQ(ReadAll(serving, 20, 5, now), Text(2500));
}

}  // namespace
