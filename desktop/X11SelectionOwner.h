#pragma once
// The program's own texts on the X11 clipboard (the CLIPBOARD selection), offered to other
// programs by a window of its own on a connection of its own, because SDL cannot offer a text
// larger than one X request: it sets the whole text as one property, which the server refuses,
// and the clipboard then holds nothing. Here a large text goes in pieces (SelectionServing.h).
//
// Requests are answered by Serve, which the program calls between frames and which never waits:
// a requestor that stops reading keeps no frame from being drawn.
#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "platform/SelectionServing.h"

namespace plat {

class X11SelectionOwner {
public:
    // A connection of its own to the display `name` (the one SDL uses); nullptr when it cannot
    // be opened.
    static std::unique_ptr<X11SelectionOwner> Open(const char* name);
    ~X11SelectionOwner();
    X11SelectionOwner(const X11SelectionOwner&) = delete;
    X11SelectionOwner& operator=(const X11SelectionOwner&) = delete;

    // Takes the clipboard with `text`. False, with the clipboard left to its owner and its text,
    // when the selection cannot be taken or memory cannot hold a copy of the text.
    bool Own(const std::string& text);
    // The window that owns the clipboard while the program does.
    Window Id() const { return window_; }
    // The text offered.
    const std::string& Text() const { return serving_.Text(); }

    // Answers what other programs asked since the last call, without waiting for any of them.
    void Serve();

private:
    X11SelectionOwner(Display* display, const SelectionServing::Limits& limits);
    // Answers with what was asked for when `serve`, else refuses.
    void Answer(const XSelectionRequestEvent& request, bool serve);
    void SendPiece(const XPropertyEvent& deleted);
    void StopWatching(Window requestor);

    Display* display_;
    Window window_;
    Atom clipboard_, targets_, utf8_, text_, incr_;
    SelectionServing serving_;
};

}  // namespace plat
