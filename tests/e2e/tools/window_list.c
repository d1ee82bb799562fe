/* The windows on the display and the keyboard focus, for the end-to-end tests' waits for dialogs.
 * A wait looks every 50 ms, several tests at a time on two cores; through xdotool a look cost
 * three processes and one more per new window (its name, its size), most of a wait's processor
 * time.
 *
 *   window_list          one line per viewable window, the root and anywhere in the tree, by id:
 *                        "ID WxH NAME" (the name may be empty or hold blanks)
 *   window_list ids      only the ids, one per line
 *   window_list focus    the id of the window with the keyboard focus: the focused window, or
 *                        the nearest ancestor that has a WM_CLASS (the client window of a widget
 *                        that holds the focus), as `xdotool getwindowfocus` prints it
 *
 * Ids are decimal, as xdotool prints them. A window that goes away during the look is left out.
 * Status 1 when the display cannot be opened.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int IgnoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

typedef struct {
    Window* ids;
    size_t count, room;
} Windows;

static void Collect(Display* display, Window parent, Windows* viewable) {
    Window root, up, *children = NULL;
    unsigned int n = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &n)) return;
    for (unsigned int k = 0; k < n; ++k) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[k], &a)) continue;
        if (a.map_state == IsViewable) {
            if (viewable->count == viewable->room) {
                viewable->room = viewable->room ? 2 * viewable->room : 64;
                viewable->ids = realloc(viewable->ids, viewable->room * sizeof *viewable->ids);
                if (!viewable->ids) exit(1);
            }
            viewable->ids[viewable->count++] = children[k];
        }
        Collect(display, children[k], viewable);
    }
    if (children) XFree(children);
}

static int ById(const void* a, const void* b) {
    const Window x = *(const Window*)a, y = *(const Window*)b;
    return x < y ? -1 : x > y;
}

/* _NET_WM_NAME (UTF-8) when set, else WM_NAME; NULL when neither. Free with XFree. */
static char* Name(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* name = NULL;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False, utf8,
                           &type, &format, &n, &after, &name) == Success &&
        name && type == utf8)
        return (char*)name;
    if (name) XFree(name);
    name = NULL;
    if (XGetWindowProperty(display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &n, &after,
                           &name) == Success &&
        name && format == 8)
        return (char*)name;
    if (name) XFree(name);
    return NULL;
}

static int HasClass(Display* display, Window window) {
    XClassHint hint;
    if (!XGetClassHint(display, window, &hint)) return 0;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return 1;
}

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (argc > 2 || (argc == 2 && strcmp(mode, "ids") != 0 && strcmp(mode, "focus") != 0)) {
        fprintf(stderr, "usage: window_list [ids | focus]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "window_list: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    if (strcmp(mode, "focus") == 0) {
        Window focus = None, root, parent, *children;
        unsigned int n;
        int revert;
        XGetInputFocus(display, &focus, &revert);
        for (Window w = focus; w != None && w != PointerRoot;) {
            if (HasClass(display, w)) {
                focus = w;
                break;
            }
            if (!XQueryTree(display, w, &root, &parent, &children, &n)) break;
            if (children) XFree(children);
            if (parent == root || parent == None) break;
            w = parent;
        }
        printf("%lu\n", (unsigned long)focus);
    } else {
        /* The root window too, as xdotool's search finds it. */
        Windows viewable = {NULL, 0, 0};
        viewable.room = 64;
        viewable.ids = malloc(viewable.room * sizeof *viewable.ids);
        if (!viewable.ids) return 1;
        viewable.ids[viewable.count++] = DefaultRootWindow(display);
        Collect(display, DefaultRootWindow(display), &viewable);
        qsort(viewable.ids, viewable.count, sizeof *viewable.ids, ById);
        for (size_t k = 0; k < viewable.count; ++k) {
            if (mode[0]) {
                printf("%lu\n", (unsigned long)viewable.ids[k]);
                continue;
            }
            XWindowAttributes a;
            if (!XGetWindowAttributes(display, viewable.ids[k], &a)) continue;
            char* name = Name(display, viewable.ids[k]);
            printf("%lu %dx%d %s\n", (unsigned long)viewable.ids[k], a.width, a.height, name ? name : "");
            if (name) XFree(name);
        }
        free(viewable.ids);
    }
    XCloseDisplay(display);
    return 0;
}
