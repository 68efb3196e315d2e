/*
 * Reaches another client's window by its title over a fresh X connection, which each call opens
 * and closes itself, so no state lasts between calls. Both public functions find the window first,
 * then either post it a close message or copy its pixels out.
 */
#include "window/XWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace rs::test::window {

namespace {

// Checks only the root's direct children, for an exact title. They are listed bottom to top, so
// with duplicate titles the lowest window wins; 0 means no match.
Window FindNamed(Display* x, const std::string& title) {
    Window root = DefaultRootWindow(x), parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(x, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(x, children[i], &name) && name) {
            if (title == name) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

// Counts the zero bits below a channel mask: 0xff0000 gives 16, so pixel 0x336699 masked and
// shifted yields red 0x33. An empty mask gives 0 instead of looping forever.
int Shift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

} // namespace

bool CloseWindowNamed(const std::string& display, const std::string& title) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    bool sent = false;
    if (const Window w = FindNamed(x, title)) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the message goes to the client that created the window. A
        // nonzero result means only that it was sent, not that the window has closed.
        sent = XSendEvent(x, w, False, NoEventMask, &e) != 0;
    }
    XFlush(x);
    XCloseDisplay(x);
    return sent;
}

bool GrabWindowNamed(const std::string& display, const std::string& title, int& width, int& height,
                     std::vector<unsigned char>& rgb) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    bool ok = false;
    XWindowAttributes a{};
    if (const Window w = FindNamed(x, title); w && XGetWindowAttributes(x, w, &a) && a.width > 0 && a.height > 0) {
        if (XImage* image = XGetImage(x, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap)) {
            // The outputs are written only once the image is in hand, so a failed grab leaves the
            // caller's values untouched.
            width = a.width, height = a.height;
            rgb.resize(std::size_t(width) * std::size_t(height) * 3);
            const int rs = Shift(image->red_mask), gs = Shift(image->green_mask), bs = Shift(image->blue_mask);
            for (int py = 0; py < height; ++py) {
                for (int px = 0; px < width; ++px) {
                    const unsigned long p = XGetPixel(image, px, py);
                    unsigned char* out = &rgb[(std::size_t(py) * std::size_t(width) + std::size_t(px)) * 3];
                    out[0] = (unsigned char)((p & image->red_mask) >> rs);
                    out[1] = (unsigned char)((p & image->green_mask) >> gs);
                    out[2] = (unsigned char)((p & image->blue_mask) >> bs);
                }
            }
            XDestroyImage(image);
            ok = true;
        }
    }
    XCloseDisplay(x);
    return ok;
}

} // namespace rs::test::window
