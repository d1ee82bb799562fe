#pragma once
// The program's own texts on the X11 clipboard (the CLIPBOARD selection), offered to other
// programs by a window of its own on a connection of its own, because SDL cannot offer a text
// larger than one X request: it sets the whole text as one property, which the server refuses,
// and the clipboard then holds nothing. Here a large text goes in pieces (SelectionServing.h).
//
// Requests are answered by Serve, which the program calls between frames and which never waits:
// a requestor that stops reading keeps no frame from being drawn. The connection is XCB's, for
// the reason X11Selection.cpp gives: each look reads the socket once, so that a program flooding
// the window with events holds a frame no longer, and costs no more memory, than one read's worth.
#include <xcb/xcb.h>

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
    // when the connection is broken or memory cannot hold a copy of the text.
    bool Own(const std::string& text);
    // The window that owns the clipboard while the program does.
    unsigned long Id() const { return window_; }
    // The text offered.
    const std::string& Text() const { return serving_.Text(); }

    // Answers what other programs asked since the last call, without waiting for any of them.
    void Serve();
    // The connection's descriptor, readable when another program asks something.
    int Descriptor() const;
    // Whether the last Serve stopped at its limit with events read and not handled yet (they are
    // no longer on the descriptor).
    bool Backlog() const { return backlog_; }

private:
    struct Atoms {
        xcb_atom_t clipboard, targets, utf8, text, incr;
    };
    X11SelectionOwner(xcb_connection_t* connection, xcb_window_t window, const Atoms& atoms,
                      const SelectionServing::Limits& limits);
    // The reply to the request `sequence`, waited for a second at most, the events read meanwhile
    // handled as Serve handles them; false when it is an error or did not come.
    bool WaitForReply(unsigned int sequence, void** reply);
    // Handles one event and lets it go; `answered` counts the requests answered in this round.
    void Handle(xcb_generic_event_t* event, int& answered);
    // Answers with what was asked for when `serve`, else refuses.
    void Answer(const xcb_selection_request_event_t& request, bool serve);
    void SendPiece(const xcb_property_notify_event_t& deleted);
    void StopWatching(xcb_window_t requestor);

    xcb_connection_t* connection_;
    xcb_window_t window_;
    Atoms atoms_;
    SelectionServing serving_;
    bool backlog_ = false;
};

}  // namespace plat
