#include "platform/desktop/X11Selection.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <climits>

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
// a requestor asks for the next piece of a transfer in pieces).
struct Property {
    Atom type = None;
    int format = 0;
    std::string bytes;
};

bool TakeProperty(Display* display, Window window, Atom name, Property& out) {
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, LONG_MAX / 4, True, AnyPropertyType, &out.type,
                           &out.format, &count, &after, &data) != Success)
        return false;
    out.bytes.clear();
    if (data && out.format == 8) out.bytes.assign(reinterpret_cast<const char*>(data), count);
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

std::optional<std::string> TextUpToNul(std::string text) {
    const auto nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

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

    Requestor requestor(display);
    XConvertSelection(display, selection, utf8, target, requestor.Id(), CurrentTime);
    XFlush(display);

    XEvent event;
    if (!WaitFor(display, requestor.Id(), SelectionNotify, answerBy(), event)) return std::nullopt;
    if (event.xselection.property == None) return std::string();  // no text on offer
    // The owner set the property before it answered: that change is old news.
    while (XCheckTypedWindowEvent(display, requestor.Id(), PropertyNotify, &event)) {}

    Property first;
    if (!TakeProperty(display, requestor.Id(), target, first)) return std::nullopt;
    if (first.type == utf8 || first.type == XA_STRING) return TextUpToNul(std::move(first.bytes));
    if (first.type != incr) return std::string();  // something that is not text

    // In pieces: each new value of the property is the next piece, an empty one the end. Taking
    // the first property above deleted it, which asked for the first piece.
    std::string text;
    for (;;) {
        if (!WaitFor(display, requestor.Id(), PropertyNotify, answerBy(), event)) return std::nullopt;
        if (event.xproperty.atom != target || event.xproperty.state != PropertyNewValue) continue;
        Property piece;
        if (!TakeProperty(display, requestor.Id(), target, piece)) return std::nullopt;
        if (piece.type == None) continue;  // already taken
        if (piece.bytes.empty()) break;
        if (text.size() + piece.bytes.size() > limits.maxBytes) return std::nullopt;
        text += piece.bytes;
        XFlush(display);  // the deletion, so that the owner sends the next piece
    }
    return TextUpToNul(std::move(text));
}

}  // namespace plat
