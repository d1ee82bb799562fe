#include "desktop/X11SelectionOwner.h"

#include <poll.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace plat {

namespace {

// Events one Serve takes at most: what one read of the socket brings, and some.
constexpr int kEventsPerServe = 256;
// Requests one Serve answers at most; the others it refuses, which costs no text written.
constexpr int kAnswersPerServe = 16;
// How long taking the selection waits for the server to confirm it.
constexpr int kReplyMs = 1000;

// The largest property one request may set, less the request's own header: a text larger than
// that cannot go whole. Pieces are kept to 1 MiB besides, so that a frame writes no more than
// that for each requestor reading.
std::size_t PieceBytes(xcb_connection_t* connection) {
    const std::size_t request = static_cast<std::size_t>(xcb_get_maximum_request_length(connection)) * 4;
    const std::size_t header = 64;
    return std::min<std::size_t>(request > 2 * header ? request - header : header, 1u << 20);
}

xcb_atom_t Intern(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

}  // namespace

std::unique_ptr<X11SelectionOwner> X11SelectionOwner::Open(const char* name) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(name, &screenNumber);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    const Atoms atoms{Intern(connection, "CLIPBOARD"), Intern(connection, "TARGETS"), Intern(connection, "UTF8_STRING"),
                      Intern(connection, "TEXT"), Intern(connection, "INCR")};
    if (xcb_connection_has_error(connection) || screens.rem == 0 || atoms.incr == XCB_NONE) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screens.data->root_visual, 0, nullptr);
    SelectionServing::Limits limits;
    limits.pieceBytes = PieceBytes(connection);
    return std::unique_ptr<X11SelectionOwner>(new X11SelectionOwner(connection, window, atoms, limits));
}

X11SelectionOwner::X11SelectionOwner(xcb_connection_t* connection, xcb_window_t window, const Atoms& atoms,
                                     const SelectionServing::Limits& limits)
    : connection_(connection), window_(window), atoms_(atoms), serving_(limits) {}

X11SelectionOwner::~X11SelectionOwner() { xcb_disconnect(connection_); }

bool X11SelectionOwner::Own(const std::string& text) {
    std::string copy;
    try {
        copy = text;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // At the current time the server gives the selection to whoever asks last. Asking who owns it
    // then also makes sure the server has handled the change before anybody, the program's own
    // paste too, asks for the text.
    xcb_set_selection_owner(connection_, window_, atoms_.clipboard, XCB_CURRENT_TIME);
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(connection_, atoms_.clipboard);
    xcb_flush(connection_);
    xcb_get_selection_owner_reply_t* reply = nullptr;
    if (!WaitForReply(cookie.sequence, reinterpret_cast<void**>(&reply))) return false;
    const bool owned = reply->owner == window_;
    std::free(reply);
    if (owned) serving_.Offer(std::move(copy));
    return owned;
}

bool X11SelectionOwner::WaitForReply(unsigned int sequence, void** reply) {
    const auto deadline = SelectionServing::Clock::now() + std::chrono::milliseconds(kReplyMs);
    int answered = 0;
    for (;;) {
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection_, sequence, reply, &error)) {
            const bool replied = !error && *reply;
            std::free(error);
            return replied;
        }
        if (SelectionServing::Clock::now() >= deadline || xcb_connection_has_error(connection_)) return false;
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            Handle(event, answered);
            continue;
        }
        pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&p, 1, 10);
    }
}

void X11SelectionOwner::Serve() {
    const SelectionServing::Clock::time_point now = SelectionServing::Clock::now();
    int answered = 0;
    backlog_ = true;
    for (int handled = 0; handled < kEventsPerServe; ++handled) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection_);
        if (!event) {
            backlog_ = false;
            break;
        }
        Handle(event, answered);
    }
    // Requestors that stopped asking: their transfers end, and their windows are no longer
    // watched.
    for (unsigned long requestor : serving_.Expire(now)) StopWatching(static_cast<xcb_window_t>(requestor));
    xcb_flush(connection_);
}

int X11SelectionOwner::Descriptor() const { return xcb_get_file_descriptor(connection_); }

void X11SelectionOwner::Handle(xcb_generic_event_t* event, int& answered) {
    // Only the server's own (the high bit of the type marks an event a program sent: any program
    // can send any event to any window); errors, of requestors gone, are dropped.
    const std::uint8_t type = event->response_type;
    if (type == XCB_SELECTION_REQUEST) {
        Answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event), answered++ < kAnswersPerServe);
    } else if (type == XCB_PROPERTY_NOTIFY) {
        const auto& change = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change.state == XCB_PROPERTY_DELETE && change.window != window_) SendPiece(change);
    }
    std::free(event);
}

void X11SelectionOwner::Answer(const xcb_selection_request_event_t& request, bool serve) {
    // Clients older than the conventions name no property: the target's name serves.
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    xcb_atom_t answered = XCB_NONE;
    if (serve && request.selection == atoms_.clipboard && request.owner == window_) {
        if (request.target == atoms_.targets) {
            const xcb_atom_t offered[] = {atoms_.targets, atoms_.utf8, atoms_.text};
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 3,
                                offered);
            answered = property;
        } else if (request.target == atoms_.utf8 || request.target == atoms_.text) {
            const std::string& text = serving_.Text();
            switch (serving_.Request(request.requestor, property, SelectionServing::Clock::now())) {
                case SelectionServing::Answer::Whole:
                    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, atoms_.utf8, 8,
                                        static_cast<std::uint32_t>(text.size()), text.data());
                    answered = property;
                    break;
                case SelectionServing::Answer::InPieces: {
                    // Watched before the announcement, so that its deletion is seen.
                    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(connection_, request.requestor, XCB_CW_EVENT_MASK, &events);
                    const std::uint32_t size = static_cast<std::uint32_t>(text.size());
                    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, atoms_.incr, 32, 1,
                                        &size);
                    answered = property;
                    break;
                }
                case SelectionServing::Answer::Refuse:
                    break;
            }
        }
    }
    // The answer is an event of 32 bytes.
    union {
        xcb_selection_notify_event_t event;
        char bytes[32];
    } answer{};
    answer.event.response_type = XCB_SELECTION_NOTIFY;
    answer.event.time = request.time;
    answer.event.requestor = request.requestor;
    answer.event.selection = request.selection;
    answer.event.target = request.target;
    answer.event.property = answered;
    xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, answer.bytes);
}

void X11SelectionOwner::SendPiece(const xcb_property_notify_event_t& deleted) {
    std::string_view piece;
    if (serving_.NextPiece(deleted.window, deleted.atom, SelectionServing::Clock::now(), piece)) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, deleted.window, deleted.atom, atoms_.utf8, 8,
                            static_cast<std::uint32_t>(piece.size()), piece.data());
        return;
    }
    StopWatching(deleted.window);
}

void X11SelectionOwner::StopWatching(xcb_window_t requestor) {
    if (serving_.Serves(requestor)) return;
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &none);
}

}  // namespace plat
