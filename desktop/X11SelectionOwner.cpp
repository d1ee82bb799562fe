#include "desktop/X11SelectionOwner.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <new>
#include <string_view>
#include <utility>

namespace plat {

namespace {

// Requests one Serve answers at most; the others it refuses, which costs no text written.
constexpr int kAnswersPerServe = 16;

// The largest property one request may set, less the request's own header: a text larger than
// that cannot go whole. Pieces are kept to 1 MiB besides, so that a frame writes no more than
// that for each requestor reading.
std::size_t PieceBytes(Display* display) {
    long units = XExtendedMaxRequestSize(display);
    if (units == 0) units = XMaxRequestSize(display);
    const std::size_t request = static_cast<std::size_t>(units) * 4;
    const std::size_t header = 64;
    return std::min<std::size_t>(request > 2 * header ? request - header : header, 1u << 20);
}

}  // namespace

std::unique_ptr<X11SelectionOwner> X11SelectionOwner::Open(const char* name) {
    Display* display = XOpenDisplay(name);
    if (!display) return nullptr;
    SelectionServing::Limits limits;
    limits.pieceBytes = PieceBytes(display);
    return std::unique_ptr<X11SelectionOwner>(new X11SelectionOwner(display, limits));
}

X11SelectionOwner::X11SelectionOwner(Display* display, const SelectionServing::Limits& limits)
    : display_(display),
      window_(XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0)),
      clipboard_(XInternAtom(display, "CLIPBOARD", False)),
      targets_(XInternAtom(display, "TARGETS", False)),
      utf8_(XInternAtom(display, "UTF8_STRING", False)),
      text_(XInternAtom(display, "TEXT", False)),
      incr_(XInternAtom(display, "INCR", False)),
      serving_(limits) {}

X11SelectionOwner::~X11SelectionOwner() { XCloseDisplay(display_); }

bool X11SelectionOwner::Own(const std::string& text) {
    std::string copy;
    try {
        copy = text;
    } catch (const std::bad_alloc&) {
        return false;
    }
    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
    if (XGetSelectionOwner(display_, clipboard_) != window_) return false;
    serving_.Offer(std::move(copy));
    return true;
}

void X11SelectionOwner::Serve() {
    const SelectionServing::Clock::time_point now = SelectionServing::Clock::now();
    // Exactly the events one read brought: a program flooding the window can neither hold a
    // frame for longer than that nor make the queue grow from frame to frame.
    const int queued = XPending(display_);
    int answered = 0;
    for (int handled = 0; handled < queued; ++handled) {
        XEvent event;
        XNextEvent(display_, &event);
        // Only the server's own: any program can send any event to any window.
        if (event.xany.send_event) continue;
        if (event.type == SelectionRequest) Answer(event.xselectionrequest, answered++ < kAnswersPerServe);
        else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
                 event.xproperty.window != window_)
            SendPiece(event.xproperty);
    }
    // Requestors that stopped asking: their transfers end, and their windows are no longer
    // watched.
    for (unsigned long requestor : serving_.Expire(now)) StopWatching(requestor);
    XFlush(display_);
}

void X11SelectionOwner::Answer(const XSelectionRequestEvent& request, bool serve) {
    XSelectionEvent answer{};
    answer.type = SelectionNotify;
    answer.display = display_;
    answer.requestor = request.requestor;
    answer.selection = request.selection;
    answer.target = request.target;
    answer.time = request.time;
    // Clients older than the conventions name no property: the target's name serves.
    const Atom property = request.property != None ? request.property : request.target;
    answer.property = None;
    if (serve && request.selection == clipboard_ && request.owner == window_) {
        if (request.target == targets_) {
            const Atom offered[] = {targets_, utf8_, text_};
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 3);
            answer.property = property;
        } else if (request.target == utf8_ || request.target == text_) {
            const std::string& text = serving_.Text();
            switch (serving_.Request(request.requestor, property, SelectionServing::Clock::now())) {
                case SelectionServing::Answer::Whole:
                    XChangeProperty(display_, request.requestor, property, utf8_, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
                    answer.property = property;
                    break;
                case SelectionServing::Answer::InPieces: {
                    // Watched before the announcement, so that its deletion is seen.
                    XSelectInput(display_, request.requestor, PropertyChangeMask);
                    const long size = static_cast<long>(text.size());
                    XChangeProperty(display_, request.requestor, property, incr_, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(&size), 1);
                    answer.property = property;
                    break;
                }
                case SelectionServing::Answer::Refuse:
                    break;
            }
        }
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
}

void X11SelectionOwner::SendPiece(const XPropertyEvent& deleted) {
    std::string_view piece;
    if (serving_.NextPiece(deleted.window, deleted.atom, SelectionServing::Clock::now(), piece)) {
        XChangeProperty(display_, deleted.window, deleted.atom, utf8_, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(piece.data()), static_cast<int>(piece.size()));
        return;
    }
    StopWatching(deleted.window);
}

void X11SelectionOwner::StopWatching(Window requestor) {
    if (!serving_.Serves(requestor)) XSelectInput(display_, requestor, NoEventMask);
}

}  // namespace plat
