#include "desktop/X11Selection.h"

#include <X11/Xatom.h>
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

// Takes the next event of `type` for `window`, waiting until `deadline` at most.
bool WaitFor(Display* display, Window window, int type, Clock::time_point deadline, XEvent& event) {
    for (;;) {
        if (XCheckTypedWindowEvent(display, window, type, &event)) return true;
        const int left = MsUntil(deadline);
        if (left == 0) return false;
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, left < 10 ? left : 10);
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

// The requestor window and its events go together, whatever way the reading ends.
class Requestor {
public:
    explicit Requestor(Display* display)
        : display_(display),
          window_(XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0)) {
        XSelectInput(display_, window_, PropertyChangeMask);
    }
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
};

}  // namespace

std::optional<std::string> ReadX11Selection(Display* display, Atom selection, const SelectionLimits& limits) {
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::milliseconds(limits.totalMs);
    auto answerBy = [&] {
        const Clock::time_point next = Clock::now() + std::chrono::milliseconds(limits.answerMs);
        return next < end ? next : end;
    };
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    const Atom target = XInternAtom(display, "CURVEMILL_PASTE", False);

    SelectionReading reading({utf8, XA_STRING, incr}, limits.maxBytes);

    Requestor requestor(display);
    XConvertSelection(display, selection, utf8, target, requestor.Id(), CurrentTime);
    XFlush(display);

    XEvent event;
    if (!WaitFor(display, requestor.Id(), SelectionNotify, answerBy(), event)) return std::nullopt;
    const bool refused = event.xselection.property == None;
    // The owner set the property before it answered: that change is old news.
    XEvent stale;
    while (XCheckTypedWindowEvent(display, requestor.Id(), PropertyNotify, &stale)) {}

    SelectionProperty answer;  // none, when the owner refused
    if (!refused && !TakeProperty(display, requestor.Id(), target, answer)) return std::nullopt;
    SelectionReading::Step step = reading.First(answer);

    // In pieces: each new value of the property is the next piece, an empty one the end. Taking
    // the first property above deleted it, which asked for the first piece.
    while (step == SelectionReading::Step::NeedPiece) {
        if (!WaitFor(display, requestor.Id(), PropertyNotify, answerBy(), event)) return std::nullopt;
        if (event.xproperty.atom != target || event.xproperty.state != PropertyNewValue) continue;
        SelectionProperty piece;
        if (!TakeProperty(display, requestor.Id(), target, piece)) return std::nullopt;
        if (!piece.present) continue;  // already taken
        step = reading.Piece(piece);
        XFlush(display);  // the deletion, so that the owner sends the next piece
    }
    if (step != SelectionReading::Step::Done) return std::nullopt;
    return reading.TakeText();
}

}  // namespace plat
