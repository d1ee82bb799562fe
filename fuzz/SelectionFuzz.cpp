// Fuzz target "selection": what another program that owns the clipboard may answer to a paste (the
// first property's presence, type, format and bytes, then the pieces of a transfer in pieces),
// handed to the clipboard reader's decisions (platform/SelectionReading.h) without an X server.
//
// Checked against a model written here from the rules of a paste, not from the reader's code:
// text comes out only for a text answer of format 8, or for an INCR answer of format 32 whose
// pieces are all text of format 8 up to an empty one; it is those bytes up to the first NUL; and
// never more than the limit allows. Anything else is a failed read, never some text. The size an
// INCR answer announces (its first item, when positive) is what the reader takes for it, and the
// whole transfer's time budget it gives stays between the base budget and the largest one.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "platform/SelectionReading.h"

namespace {

const plat::SelectionAtoms kAtoms{300, 31, 301};
constexpr std::size_t kMaxInputBytes = 4096;

// A property described by the fuzzer: mostly the values that matter, sometimes any value.
plat::SelectionProperty NextProperty(fuzz::ByteStream& in) {
    plat::SelectionProperty p;
    p.present = in.Byte() % 8 != 0;
    const std::uint8_t type = in.Byte() % 6;
    const unsigned long types[] = {kAtoms.utf8, kAtoms.latin1, kAtoms.incr, 19, 0};
    p.type = type < 5 ? types[type] : in.Long();
    const std::uint8_t format = in.Byte() % 6;
    const int formats[] = {8, 32, 16, 0};
    p.format = format < 4 ? formats[format] : static_cast<int>(in.Byte());
    p.bytes = in.Bytes(in.Byte() % 40);
    return p;
}

bool IsText(const plat::SelectionProperty& p) {
    return p.present && p.format == 8 && (p.type == kAtoms.utf8 || p.type == kAtoms.latin1);
}

std::string UpToNul(const std::string& text) { return text.substr(0, text.find('\0')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInputBytes) return -1;
    fuzz::ByteStream in(data, size);
    const std::size_t maxBytes = in.Byte();  // small limits, so that inputs reach them
    const plat::SelectionProperty first = NextProperty(in);
    std::vector<plat::SelectionProperty> pieces;
    while (!in.Empty() && pieces.size() < 64) pieces.push_back(NextProperty(in));

    // The model's answer: the text, or nothing for a failed read.
    bool modelDone = false;
    std::string modelText;
    std::size_t modelPieces = 0;  // pieces the reader should take before it is done or fails
    if (IsText(first)) {
        modelDone = first.bytes.size() <= maxBytes;
        modelText = first.bytes;
    } else if (first.present && first.type == kAtoms.incr && first.format == 32) {
        std::string whole;
        for (const plat::SelectionProperty& piece : pieces) {
            ++modelPieces;
            if (!IsText(piece)) break;
            if (piece.bytes.empty()) {
                modelDone = true;
                break;
            }
            whole += piece.bytes;
            if (whole.size() > maxBytes) break;
        }
        modelText = whole;
    }

    plat::SelectionReading reading(kAtoms, maxBytes);
    using Step = plat::SelectionReading::Step;
    Step step = reading.First(first);

    long announced = 0;
    if (first.present && first.type == kAtoms.incr && first.format == 32 && first.bytes.size() >= sizeof announced)
        std::memcpy(&announced, first.bytes.data(), sizeof announced);
    fuzz::Require(reading.AnnouncedBytes() == (announced > 0 ? static_cast<std::size_t>(announced) : 0),
                  "the announced size is not the INCR answer's first item");
    plat::SelectionLimits limits;
    const plat::SelectionDeadlines::Clock::time_point start{};
    plat::SelectionDeadlines deadlines(limits, start);
    deadlines.Announced(reading.AnnouncedBytes());
    const auto budget = std::chrono::duration_cast<std::chrono::milliseconds>(deadlines.End() - start).count();
    fuzz::Require(budget >= limits.totalMs && budget <= limits.totalMs + static_cast<long long>(limits.maxBytes >> 20) * limits.msPerMiB,
                  "the transfer's budget is outside its bounds");
    std::size_t taken = 0;
    while (step == Step::NeedPiece && taken < pieces.size()) step = reading.Piece(pieces[taken++]);

    if (step == Step::NeedPiece) {
        fuzz::Require(!modelDone, "the reader waits for more after the last piece of a complete transfer");
        fuzz::Require(taken == pieces.size(), "the reader stopped asking without an answer");
        return 0;
    }
    fuzz::Require((step == Step::Done) == modelDone,
                  modelDone ? "a well-formed answer was refused" : "a malformed answer was taken for text");
    if (first.present && first.type == kAtoms.incr && !IsText(first))
        fuzz::Require(taken == modelPieces, "the reader took a different number of pieces than the transfer has");
    if (step == Step::Done) {
        const std::string text = reading.TakeText();
        fuzz::Require(text == UpToNul(modelText), "the text read is not the text sent (up to a NUL)");
        fuzz::Require(text.size() <= maxBytes, "the text read is longer than the limit");
    }
    return 0;
}
