#include "desktop/X11Selection.h"

#include <X11/Xatom.h>
#include <X11/Xlibint.h>
#include <poll.h>

#include <chrono>
#include <climits>

#include "platform/SelectionReading.h"

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

int MsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Takes the next event of `type` for `window`, waiting until `deadline` at most. The deadline is
// looked at first: an owner that keeps events coming must not keep the wait going.
bool WaitFor(Display* display, Window window, int type, Clock::time_point deadline, XEvent& event) {
    for (;;) {
        if (Clock::now() >= deadline) return false;
        if (XCheckTypedWindowEvent(display, window, type, &event)) return true;
        const int left = MsUntil(deadline);
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, left < 1 ? 1 : left < 10 ? left : 10);
    }
}

// A property of the requestor window, read and deleted in one request (deleting it is also how
// a requestor asks for the next piece of a transfer in pieces). False when the request failed.
bool TakeProperty(Display* display, Window window, Atom name, SelectionProperty& out) {
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Atom type = None;
    if (XGetWindowProperty(display, window, name, 0, LONG_MAX / 4, True, AnyPropertyType, &type,
                           &out.format, &count, &after, &data) != Success)
        return false;
    out.present = type != None;
    out.type = type;
    out.bytes.clear();
    // Xlib hands items of 32 bits as longs and of 16 bits as shorts.
    const std::size_t itemSize = out.format == 8 ? 1 : out.format == 16 ? sizeof(short) : out.format == 32 ? sizeof(long) : 0;
    if (data && itemSize) out.bytes.assign(reinterpret_cast<const char*>(data), count * itemSize);
    if (data) XFree(data);
    return true;
}

// What other programs send to the requestor window is sorted out as Xlib reads it, before it is
// queued: any program can send any number of events to any window, and every event queued costs
// memory until it is taken; a round trip queues at once every event the server holds for us,
// which an owner flooding the window made hundreds of megabytes. Of the window's events only
// these are queued: the first SelectionNotify, and the X server's own notice of a new value of
// the property read into, one at a time (taking the property after a notice sees every change
// made before it, so a notice that comes while another waits adds nothing). Everything else for
// the window, the notices another program makes up among it, is dropped as it is read. Xlib
// converts each event it reads with the function set for its type; the filter wraps those.
class RequestorFilter {
public:
    RequestorFilter(Display* display, Window window, Atom property) {
        state_ = {display, window, property, false, false};
        for (int type = KeyPress; type < GenericEvent; ++type) saved_[type] = XESetWireToEvent(display, type, Filter);
    }
    ~RequestorFilter() {
        for (int type = KeyPress; type < GenericEvent; ++type) XESetWireToEvent(state_.display, type, saved_[type]);
        state_ = {};
    }
    RequestorFilter(const RequestorFilter&) = delete;
    RequestorFilter& operator=(const RequestorFilter&) = delete;

    // The notice queued has been taken: the next one may be queued.
    static void NoticeTaken() { state_.noticeQueued = false; }

private:
    using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
    struct State {
        Display* display;
        Window window;
        Atom property;
        bool answered;
        bool noticeQueued;
    };

    static Bool Filter(Display* display, XEvent* event, xEvent* wire) {
        const int type = wire->u.u.type & 0x7f;  // the high bit marks an event a program sent
        if (!saved_[type](display, event, wire)) return False;
        if (display != state_.display || event->xany.window != state_.window) return True;
        if (type == SelectionNotify) {
            if (state_.answered) return False;
            state_.answered = true;
            return True;
        }
        if (type == PropertyNotify && !event->xproperty.send_event && event->xproperty.atom == state_.property &&
            event->xproperty.state == PropertyNewValue && !state_.noticeQueued) {
            state_.noticeQueued = true;
            return True;
        }
        return False;
    }

    // One reading at a time, on the thread that runs the frames.
    static inline State state_{};
    static inline WireToEvent saved_[GenericEvent]{};
};

// The requestor window, its filter and its events go together, whatever way the reading ends.
class Requestor {
public:
    Requestor(Display* display, Atom property)
        : display_(display),
          window_(XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0)),
          filter_(display, window_, property) {
        XSelectInput(display_, window_, PropertyChangeMask);
    }
    // Once the server has destroyed the window nobody can send to it; what was sent before is
    // read, through the filter, and the little it kept dropped.
    ~Requestor() {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
        XEvent stale;
        while (XCheckWindowEvent(display_, window_, ~0L, &stale)) {}
        while (XCheckTypedWindowEvent(display_, window_, SelectionNotify, &stale)) {}
    }
    Requestor(const Requestor&) = delete;
    Requestor& operator=(const Requestor&) = delete;
    Window Id() const { return window_; }

private:
    Display* display_;
    Window window_;
    RequestorFilter filter_;
};

// Waits for the next piece of a transfer in pieces and takes it. Only the X server's own notice
// of a new value of `target` comes through the filter; one whose value is gone already (taken
// after an earlier notice) changes nothing, and the wait keeps its deadline.
bool TakeNextPiece(Display* display, Window window, Atom target, Clock::time_point deadline,
                   SelectionProperty& piece) {
    XEvent event;
    while (WaitFor(display, window, PropertyNotify, deadline, event)) {
        RequestorFilter::NoticeTaken();
        if (!TakeProperty(display, window, target, piece)) return false;
        if (piece.present) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> ReadX11Selection(Display* display, Atom selection, const SelectionLimits& limits) {
    SelectionDeadlines deadlines(limits, Clock::now());
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    const Atom target = XInternAtom(display, "CURVEMILL_PASTE", False);

    SelectionReading reading({utf8, XA_STRING, incr}, limits.maxBytes);

    Requestor requestor(display, target);
    XConvertSelection(display, selection, utf8, target, requestor.Id(), CurrentTime);
    XFlush(display);

    XEvent event;
    if (!WaitFor(display, requestor.Id(), SelectionNotify, deadlines.Next(), event)) return std::nullopt;
    const bool refused = event.xselection.property == None;
    // The owner's notice of the property it set before it answered stays queued: once the
    // property has been taken, that notice finds no value and counts for nothing.

    SelectionProperty answer;  // none, when the owner refused
    if (!refused && !TakeProperty(display, requestor.Id(), target, answer)) return std::nullopt;
    SelectionReading::Step step = reading.First(answer);
    deadlines.Announced(reading.AnnouncedBytes());
    deadlines.Answered(Clock::now());

    // In pieces: each new value of the property is the next piece, an empty one the end. Taking
    // the first property above deleted it, which asked for the first piece.
    while (step == SelectionReading::Step::NeedPiece) {
        SelectionProperty piece;
        if (!TakeNextPiece(display, requestor.Id(), target, deadlines.Next(), piece)) return std::nullopt;
        deadlines.Answered(Clock::now());
        step = reading.Piece(piece);
        XFlush(display);  // the deletion, so that the owner sends the next piece
    }
    if (step != SelectionReading::Step::Done) return std::nullopt;
    return reading.TakeText();
}

}  // namespace plat
