/* A program that asks for the CLIPBOARD's text and stops reading half-way, for the end-to-end
 * tests of the program as a clipboard owner. It asks for UTF8_STRING; when the owner answers with
 * a transfer in pieces, it asks for the first piece, reads it without deleting it (which would ask
 * for the next), prints "stalled after N bytes" and then waits until it is killed, its window
 * still there. A whole answer it reports as "whole N bytes" and ends with status 1; no answer
 * within 5 s as "no answer", status 1.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <unistd.h>

/* The next event of `type` for `window`, waiting 5 s at most. */
static int WaitFor(Display* display, Window window, int type, XEvent* event) {
    for (int waited = 0; waited < 5000; waited += 10) {
        if (XCheckTypedWindowEvent(display, window, type, event)) return 1;
        struct pollfd p = {ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, 10);
    }
    return 0;
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    const Atom property = XInternAtom(display, "STALLING_READER", False);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);
    XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
    XFlush(display);

    XEvent event;
    if (!WaitFor(display, window, SelectionNotify, &event) || event.xselection.property == None) {
        printf("no answer\n");
        return 1;
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    /* Read and deleted: for a transfer in pieces, the deletion asks for the first piece. */
    XGetWindowProperty(display, window, property, 0, 0x7fffffff / 4, True, AnyPropertyType, &type, &format,
                       &count, &after, &data);
    if (data) XFree(data);
    if (type != incr) {
        printf("whole %lu bytes\n", count);
        return 1;
    }
    XFlush(display);
    for (;;) {
        if (!WaitFor(display, window, PropertyNotify, &event)) {
            printf("no answer\n");
            return 1;
        }
        if (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue) continue;
        /* Read, but left in place: the owner waits in vain for its deletion. */
        XGetWindowProperty(display, window, property, 0, 0x7fffffff / 4, False, AnyPropertyType, &type,
                           &format, &count, &after, &data);
        if (data) XFree(data);
        if (type == None) continue;
        break;
    }
    printf("stalled after %lu bytes\n", count);
    fflush(stdout);
    for (;;) pause();
}
