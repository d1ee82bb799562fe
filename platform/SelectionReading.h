#pragma once
// What a requestor makes of the answers of another program that owns an X11 selection, kept apart
// from Xlib so that it can be tested and fuzzed without an X server. The owner answers a request
// for text with a property holding the text, or with an INCR property announcing a transfer in
// pieces, each piece a new value of the same property and an empty piece the end.
#include <cstddef>
#include <string>

namespace plat {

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

private:
    bool IsText(const SelectionProperty& p) const {
        return p.present && p.format == 8 && (p.type == atoms_.utf8 || p.type == atoms_.latin1);
    }

    SelectionAtoms atoms_;
    std::size_t maxBytes_;
    std::string text_;
    bool inPieces_ = false;
    bool done_ = false;
};

}  // namespace plat
