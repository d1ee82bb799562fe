#pragma once
// Reading another program's X11 selection (the clipboard) directly, because SDL cannot: it gives
// up on texts sent in pieces (the INCR transfer owners use from about 1 MiB on), and on an owner
// that does not answer it waits a second, then takes the clipboard over with an empty text. Here
// both end in "could not be read" within the limits' time, and nothing is taken over.
#include <optional>
#include <string>

#include "platform/SelectionReading.h"

namespace plat {

// Asks the owner of the CLIPBOARD selection of the display `displayName` for UTF-8 text and
// waits for it, on a connection of its own, closed afterwards. Returns the text (up to a NUL
// byte, as a C string would hold it), or nothing when it could not be read: an owner that does
// not answer in time, refuses, answers with something that is not text, or breaks a transfer in
// pieces off or sends a malformed piece (SelectionReading.h). Whatever the owner sends, it
// returns by the end of the limits' budget (SelectionLimits), holding no more of what the owner
// sends than one read's worth besides the text. Memory running out for the text propagates as
// std::bad_alloc, with the connection closed.
std::optional<std::string> ReadX11Selection(const char* displayName, const SelectionLimits& limits = {});

}  // namespace plat
