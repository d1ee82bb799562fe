#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/SelectionReading.h"

namespace {

using Step = plat::SelectionReading::Step;
const plat::SelectionAtoms kAtoms{300, 31, 301};  // UTF8_STRING, STRING, INCR
constexpr unsigned long kInteger = 19;

plat::SelectionProperty Text(const std::string& bytes, unsigned long type = 300, int format = 8) {
    return {true, type, format, bytes};
}
plat::SelectionProperty Incr() { return {true, kAtoms.incr, 32, std::string(sizeof(long), '\0')}; }
const plat::SelectionProperty kNoProperty{};

// Runs a whole answer: the first property, then the pieces while more are asked for. Returns the
// text, or "<failed>".
std::string Read(const plat::SelectionProperty& first, const std::vector<plat::SelectionProperty>& pieces,
                 std::size_t maxBytes = 1 << 20) {
    plat::SelectionReading reading(kAtoms, maxBytes);
    Step step = reading.First(first);
    for (const plat::SelectionProperty& piece : pieces) {
        if (step != Step::NeedPiece) break;
        step = reading.Piece(piece);
    }
    return step == Step::Done ? reading.TakeText() : "<failed>";
}

TEST(SelectionReading, WholeAnswersAreTextOnlyWhenTheyAreText) {
    struct Case {
        const char* what;
        plat::SelectionProperty first;
        std::string expected;
    };
    const Case cases[] = {
        {"UTF-8 text", Text("sin(x)"), "sin(x)"},
        {"Latin-1 text", Text("x*x", kAtoms.latin1), "x*x"},
        {"empty text", Text(""), ""},
        {"text up to a NUL", Text(std::string("ab\0cd", 5)), "ab"},
        {"no property", kNoProperty, "<failed>"},
        {"a type that is not text", Text("1234", kInteger), "<failed>"},
        {"text of format 32", Text("sin(x)", kAtoms.utf8, 32), "<failed>"},
        {"text of format 16", Text("sin(x)", kAtoms.utf8, 16), "<failed>"},
        {"INCR of format 8", Text("1234", kAtoms.incr, 8), "<failed>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.first, {}), c.expected) << c.what;
}

TEST(SelectionReading, PiecesAreJoinedOnlyWhenEveryPieceIsWellFormed) {
    struct Case {
        const char* what;
        std::vector<plat::SelectionProperty> pieces;
        std::string expected;
    };
    const Case cases[] = {
        {"three pieces and the end", {Text("sin(x)+"), Text("cos(x)+"), Text("tan(x)"), Text("")}, "sin(x)+cos(x)+tan(x)"},
        {"a piece of format 32", {Text("sin(x)+"), Text("cos(x)+", kAtoms.utf8, 32), Text("tan(x)"), Text("")}, "<failed>"},
        {"a piece of another type", {Text("sin(x)+"), Text("cos(x)+", kInteger), Text("")}, "<failed>"},
        {"an end of another type", {Text("sin(x)+"), Text("", kInteger)}, "<failed>"},
        {"an end of format 32", {Text("sin(x)+"), Text("", kAtoms.utf8, 32)}, "<failed>"},
        {"no end", {Text("sin(x)+"), Text("cos(x)")}, "<failed>"},
        {"a NUL inside", {Text(std::string("a\0b", 3)), Text("c"), Text("")}, "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(Incr(), c.pieces), c.expected) << c.what;
}

TEST(SelectionReading, TextPastTheLimitFailsWholeOrInPieces) {
    EXPECT_EQ(Read(Text("12345"), {}, 5), "12345");
    EXPECT_EQ(Read(Text("123456"), {}, 5), "<failed>");
    EXPECT_EQ(Read(Incr(), {Text("123"), Text("45"), Text("")}, 5), "12345");
    EXPECT_EQ(Read(Incr(), {Text("123"), Text("456"), Text("")}, 5), "<failed>");
}

// Steps out of order are failures, never text.
TEST(SelectionReading, StepsOutOfOrderFail) {
    plat::SelectionReading pieceFirst(kAtoms, 100);
    EXPECT_EQ(pieceFirst.Piece(Text("x")), Step::Failed);
    plat::SelectionReading twice(kAtoms, 100);
    ASSERT_EQ(twice.First(Text("x")), Step::Done);
    EXPECT_EQ(twice.First(Text("y")), Step::Failed);
    EXPECT_EQ(twice.Piece(Text("y")), Step::Failed);
    EXPECT_EQ(twice.TakeText(), "x");
    plat::SelectionReading unfinished(kAtoms, 100);
    ASSERT_EQ(unfinished.First(Incr()), Step::NeedPiece);
    ASSERT_EQ(unfinished.Piece(Text("x")), Step::NeedPiece);
    EXPECT_EQ(unfinished.TakeText(), "");
}

// The owner's announced size is taken from an INCR answer only, and its estimate reserves no
// more room than the limit.
TEST(SelectionReading, TheAnnouncedSizeComesFromTheIncrAnswer) {
    auto incrOf = [](long size) {
        plat::SelectionProperty p = Incr();
        std::memcpy(&p.bytes[0], &size, sizeof size);
        return p;
    };
    plat::SelectionReading announced(kAtoms, 100);
    ASSERT_EQ(announced.First(incrOf(60'000'000)), Step::NeedPiece);
    EXPECT_EQ(announced.AnnouncedBytes(), 60'000'000u);
    plat::SelectionReading negative(kAtoms, 100);
    ASSERT_EQ(negative.First(incrOf(-5)), Step::NeedPiece);
    EXPECT_EQ(negative.AnnouncedBytes(), 0u);
    plat::SelectionReading whole(kAtoms, 100);
    ASSERT_EQ(whole.First(Text("12345678")), Step::Done);
    EXPECT_EQ(whole.AnnouncedBytes(), 0u);
}

using Clock = plat::SelectionDeadlines::Clock;
using std::chrono::milliseconds;

// Every wait ends a second after the owner's last answer or piece, and never after the whole
// transfer's end, however the pieces come: an owner trickling pieces just in time still runs
// into the end, and nothing but an answer moves a wait's end.
TEST(SelectionDeadlines, NoWaitOutlastsTheWholeTransfer) {
    const plat::SelectionLimits limits;  // 1 s a piece, 4 s in all
    const Clock::time_point start{};
    plat::SelectionDeadlines deadlines(limits, start);
    EXPECT_EQ(deadlines.Next(), start + milliseconds(1000));
    deadlines.Answered(start + milliseconds(900));
    EXPECT_EQ(deadlines.Next(), start + milliseconds(1900));
    for (int piece = 2; piece < 10; ++piece) deadlines.Answered(start + milliseconds(900 * piece));
    EXPECT_EQ(deadlines.Next(), start + milliseconds(4000));
    EXPECT_EQ(deadlines.End(), start + milliseconds(4000));
}

// The whole transfer's budget grows with the size the owner announces, up to the limit's size:
// 4 s for a small text, 5 s for 8 MiB, 12 s for 64 MiB and for any larger announcement.
TEST(SelectionDeadlines, TheBudgetScalesWithTheAnnouncedSizeWithinABound) {
    const plat::SelectionLimits limits;
    const Clock::time_point start{};
    struct Case {
        std::size_t announced;
        int totalMs;
    };
    const Case cases[] = {
        {0, 4000}, {20, 4000}, {8u << 20, 5000}, {60'000'000, 11152}, {64u << 20, 12000}, {std::size_t(1) << 40, 12000},
    };
    for (const Case& c : cases) {
        plat::SelectionDeadlines deadlines(limits, start);
        deadlines.Announced(c.announced);
        EXPECT_EQ(std::chrono::duration_cast<milliseconds>(deadlines.End() - start).count(), c.totalMs) << c.announced;
    }
    // A later, smaller announcement never shortens the budget.
    plat::SelectionDeadlines twice(limits, start);
    twice.Announced(64u << 20);
    twice.Announced(1);
    EXPECT_EQ(twice.End(), start + milliseconds(12000));
}

}  // namespace
