#include "desktop/X11Selection.h"

#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// The connection of one reading, on XCB rather than Xlib because every wait must keep its
// deadline and every event must be let go as soon as it is read: any program can send any number
// of events to any window, and an owner that answers with a transfer in pieces and then floods
// the requestor window with made-up notices of new pieces kept a paste going for minutes and
// grew the program by hundreds of megabytes. Xlib reads on as long as events keep coming, and
// its round trips queue every event the server holds for us; here each look reads the socket
// once, each event is weighed and freed at once, and a reply is waited for the same way. At the
// end the connection is closed without a round trip; the server then destroys the window, and
// nobody can send to it any more.
class Reading {
public:
    explicit Reading(const char* displayName) {
        int screenNumber = 0;
        connection_ = xcb_connect(displayName, &screenNumber);
        if (xcb_connection_has_error(connection_)) return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
        if (screens.rem == 0) return;
        root_ = screens.data->root;
        visual_ = screens.data->root_visual;
    }
    ~Reading() { xcb_disconnect(connection_); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    bool Usable() const { return root_ != XCB_NONE && !xcb_connection_has_error(connection_); }

    // The atoms named, or false when the server did not answer in time.
    bool Intern(const char* const* names, xcb_atom_t* atoms, int count, Clock::time_point deadline) {
        xcb_intern_atom_cookie_t cookies[8];
        for (int i = 0; i < count; ++i)
            cookies[i] = xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        xcb_flush(connection_);
        for (int i = 0; i < count; ++i) {
            xcb_intern_atom_reply_t* reply = nullptr;
            if (!Reply(cookies[i].sequence, deadline, reinterpret_cast<void**>(&reply))) return false;
            atoms[i] = reply->atom;
            std::free(reply);
        }
        return true;
    }

    // Asks the owner of `selection` for `type` into the property `target` of a window of its own.
    void Request(xcb_atom_t selection, xcb_atom_t type, xcb_atom_t target) {
        target_ = target;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_, XCB_CW_EVENT_MASK, &events);
        xcb_convert_selection(connection_, window_, selection, type, target, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    // Waits for the owner's answer; false when none came in time. `refused`: it named no property.
    bool Answer(Clock::time_point deadline, bool& refused) {
        if (!WaitUntil(deadline, [&] { return answered_; })) return false;
        refused = answerProperty_ == XCB_NONE;
        return true;
    }

    // Waits for the server's notice of a new value of the property; false when none came in time.
    bool Notice(Clock::time_point deadline) {
        if (!WaitUntil(deadline, [&] { return notice_; })) return false;
        notice_ = false;
        return true;
    }

    // The property, read and deleted in one request (deleting it is also how a requestor asks for
    // the next piece of a transfer in pieces). False when the request failed or had no answer in
    // time.
    bool TakeProperty(Clock::time_point deadline, SelectionProperty& out) {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection_, 1, window_, target_, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4);
        xcb_flush(connection_);
        xcb_get_property_reply_t* raw = nullptr;
        if (!Reply(cookie.sequence, deadline, reinterpret_cast<void**>(&raw))) return false;
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(raw, &std::free);
        out.present = reply->type != XCB_NONE;
        out.type = reply->type;
        out.format = reply->format;
        out.bytes.clear();
        const char* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const std::size_t size = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        if (reply->format == 32) {
            // Items of 32 bits as Xlib hands them, as longs (SelectionReading.h).
            for (std::size_t at = 0; at + 4 <= size; at += 4) {
                std::int32_t item;
                std::memcpy(&item, data + at, 4);
                const long wide = item;
                out.bytes.append(reinterpret_cast<const char*>(&wide), sizeof wide);
            }
        } else if (reply->format == 8 || reply->format == 16) {
            out.bytes.assign(data, size);
        }
        return true;
    }

private:
    // Weighs one event and lets it go. Kept of it: the first answer to the request, and whether
    // the server itself (the high bit of the type marks an event a program sent) has noticed a
    // new value of the property since the last look. One notice stands for any number: taking
    // the property after it sees every change made before.
    void Handle(xcb_generic_event_t* event) {
        const bool sent = (event->response_type & 0x80) != 0;
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_NOTIFY && !answered_) {
            const auto* answer = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (answer->requestor == window_) {
                answered_ = true;
                answerProperty_ = answer->property;
            }
        } else if (type == XCB_PROPERTY_NOTIFY && !sent) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->window == window_ && change->atom == target_ && change->state == XCB_PROPERTY_NEW_VALUE)
                notice_ = true;
        }
        std::free(event);
    }

    // Handles events as they come, one read of the socket at a time, until `done` or the
    // deadline, which is looked at before anything else.
    template <class Done>
    bool WaitUntil(Clock::time_point deadline, Done done) {
        for (;;) {
            if (done()) return true;
            if (Clock::now() >= deadline || xcb_connection_has_error(connection_)) return false;
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                Handle(event);
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&p, 1, left < 1 ? 1 : left < 10 ? static_cast<int>(left) : 10);
        }
    }

    // The reply to the request `sequence`, waited for as events are; false when it is an error or
    // did not come in time.
    bool Reply(unsigned int sequence, Clock::time_point deadline, void** reply) {
        bool failed = false;
        const bool came = WaitUntil(deadline, [&] {
            xcb_generic_error_t* error = nullptr;
            if (!xcb_poll_for_reply(connection_, sequence, reply, &error)) return false;
            if (error || !*reply) {
                std::free(error);
                failed = true;
            }
            return true;
        });
        return came && !failed;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_visualid_t visual_ = 0;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t target_ = XCB_NONE;
    bool answered_ = false;
    xcb_atom_t answerProperty_ = XCB_NONE;
    bool notice_ = false;
};

}  // namespace

std::optional<std::string> ReadX11Selection(const char* displayName, const SelectionLimits& limits) {
    SelectionDeadlines deadlines(limits, Clock::now());
    Reading x(displayName);
    if (!x.Usable()) return std::nullopt;
    const char* const names[] = {"CLIPBOARD", "UTF8_STRING", "INCR", "CURVEMILL_PASTE"};
    xcb_atom_t atoms[4];
    if (!x.Intern(names, atoms, 4, deadlines.Next())) return std::nullopt;
    const xcb_atom_t clipboard = atoms[0], utf8 = atoms[1], incr = atoms[2], target = atoms[3];

    SelectionReading reading({utf8, XCB_ATOM_STRING, incr}, limits.maxBytes);
    x.Request(clipboard, utf8, target);
    bool refused = false;
    if (!x.Answer(deadlines.Next(), refused)) return std::nullopt;
    SelectionProperty answer;  // none, when the owner refused
    if (!refused && !x.TakeProperty(deadlines.Next(), answer)) return std::nullopt;
    SelectionReading::Step step = reading.First(answer);
    deadlines.Announced(reading.AnnouncedBytes());
    deadlines.Answered(Clock::now());

    // In pieces: each new value of the property is the next piece, an empty one the end. Taking
    // the first property above deleted it, which asked for the first piece. A notice whose value
    // is gone already (taken after an earlier one) changes nothing, and the wait keeps its end.
    while (step == SelectionReading::Step::NeedPiece) {
        SelectionProperty piece;
        do {
            if (!x.Notice(deadlines.Next()) || !x.TakeProperty(deadlines.Next(), piece)) return std::nullopt;
        } while (!piece.present);
        deadlines.Answered(Clock::now());
        step = reading.Piece(piece);
    }
    if (step != SelectionReading::Step::Done) return std::nullopt;
    return reading.TakeText();
}

}  // namespace plat
