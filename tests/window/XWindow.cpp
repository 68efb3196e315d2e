#include "window/CloseWindow.h"

#include <X11/Xlib.h>

namespace rs::test::window {

bool CloseWindowNamed(const std::string& display, const std::string& title) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
    unsigned count = 0;
    bool sent = false;
    if (XQueryTree(x, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !sent; ++i) {
            char* name = nullptr;
            if (XFetchName(x, children[i], &name) && name) {
                if (title == name) {
                    XEvent e{};
                    e.xclient.type = ClientMessage;
                    e.xclient.window = children[i];
                    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
                    e.xclient.format = 32;
                    e.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
                    e.xclient.data.l[1] = CurrentTime;
                    sent = XSendEvent(x, children[i], False, NoEventMask, &e) != 0;
                }
                XFree(name);
            }
        }
        if (children) XFree(children);
    }
    XFlush(x);
    XCloseDisplay(x);
    return sent;
}

} // namespace rs::test::window
