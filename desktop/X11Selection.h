#pragma once
// Reading another program's X11 selection (the clipboard) directly with Xlib, because SDL cannot:
// it gives up on texts sent in pieces (the INCR transfer owners use from about 1 MiB on), and on
// an owner that does not answer it waits a second, then takes the clipboard over with an empty
// text. Here both end in "could not be read" within the limits' time, and nothing is taken over.
#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "platform/SelectionReading.h"

namespace plat {

// Asks the owner of `selection` for UTF-8 text and waits for it, taking only the events of a
// window of its own from the connection (others stay queued for SDL). Returns the text (up to a
// NUL byte, as a C string would hold it), or nothing when it could not be read: an owner that
// does not answer in time, refuses, answers with something that is not text, or breaks a
// transfer in pieces off or sends a malformed piece (SelectionReading.h). Whatever the owner
// sends, it returns by the end of the limits' budget (SelectionLimits). Memory running out while
// it reads propagates as std::bad_alloc, with its window and events cleaned up.
std::optional<std::string> ReadX11Selection(Display* display, Atom selection,
                                            const SelectionLimits& limits = {});

}  // namespace plat
