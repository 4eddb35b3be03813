// Answers maximize requests on a bare X server, which has no window manager to do it: a client's
// _NET_WM_STATE message about the two maximized states sets or clears them in the window's
// _NET_WM_STATE property, which is what the toolkit reads back. Prints "maximized WINDOW" or
// "restored WINDOW" for every answered request. Runs until the display closes.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

enum Action : long { Remove = 0, Add = 1, Toggle = 2 };

std::vector<Atom> read_state(Display* display, Window window, Atom state) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &remaining, &data) == Success &&
        data) {
        if (type == XA_ATOM && format == 32)
            atoms.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
        XFree(data);
    }
    return atoms;
}

void apply(std::vector<Atom>& atoms, Atom atom, long action) {
    if (atom == None)
        return;
    auto found = std::find(atoms.begin(), atoms.end(), atom);
    bool present = found != atoms.end();
    bool wanted = action == Add || (action == Toggle && !present);
    if (present && !wanted)
        atoms.erase(found);
    else if (!present && wanted)
        atoms.push_back(atom);
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "stand_in_wm: cannot open the display\n");
        return 1;
    }
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom vertical = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    Atom horizontal = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    // Clients send their requests to the root window for whoever listens to its substructure.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    std::printf("ready\n");
    std::fflush(stdout);

    XEvent event;
    while (XNextEvent(display, &event) == 0) {
        if (event.type != ClientMessage || event.xclient.message_type != state)
            continue;
        const auto& request = event.xclient;
        Atom first = static_cast<Atom>(request.data.l[1]);
        Atom second = static_cast<Atom>(request.data.l[2]);
        bool about_maximize =
            first == vertical || first == horizontal || second == vertical || second == horizontal;
        if (!about_maximize)
            continue;
        auto atoms = read_state(display, request.window, state);
        apply(atoms, first, request.data.l[0]);
        apply(atoms, second, request.data.l[0]);
        XChangeProperty(display, request.window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(atoms.data()),
                        static_cast<int>(atoms.size()));
        XFlush(display);
        bool maximized = std::find(atoms.begin(), atoms.end(), vertical) != atoms.end();
        std::printf("%s 0x%lx\n", maximized ? "maximized" : "restored", request.window);
        std::fflush(stdout);
    }
    return 0;
}
