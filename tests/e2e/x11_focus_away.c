/* Takes the X input focus from a window for a while and gives it back, as a click into another
 * window would: the end-to-end tests run without a window manager. Maps a small window of its
 * own, focuses it, holds the focus for the given milliseconds, then focuses the window given.
 * With PRESSES, it holds the focus on until its window received that many key presses, at most
 * MAX-MILLISECONDS in all: a busy X server repeats a held key late. Prints the number of key
 * presses its own window received meanwhile, so that a test can tell that the focus did move.
 * Usage: x11_focus_away WINDOW-ID MILLISECONDS [PRESSES MAX-MILLISECONDS] */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        fprintf(stderr, "usage: %s WINDOW-ID MILLISECONDS [PRESSES MAX-MILLISECONDS]\n", argv[0]);
        return 2;
    }
    const Window target = (Window)strtoul(argv[1], NULL, 0);
    const long hold = strtol(argv[2], NULL, 10);
    const long wanted = argc == 5 ? strtol(argv[3], NULL, 10) : 0;
    const long longest = argc == 5 ? strtol(argv[4], NULL, 10) : hold;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x11_focus_away: cannot open display\n");
        return 1;
    }
    const Window own =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 64, 64, 0, 0, 0);
    XStoreName(display, own, "focus-away");
    XSelectInput(display, own, StructureNotifyMask | KeyPressMask | FocusChangeMask);
    XMapWindow(display, own);
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify);
    XSetInputFocus(display, own, RevertToPointerRoot, CurrentTime);
    XSync(display, False);

    int presses = 0;
    const long start = Now();
    for (;;) {
        const long held = Now() - start;
        if (held >= longest || (held >= hold && presses >= wanted))
            break;
        while (XPending(display)) {
            XNextEvent(display, &event);
            presses += event.type == KeyPress;
        }
        const struct timespec rest = {0, 5000000};
        nanosleep(&rest, NULL);
    }
    XSetInputFocus(display, target, RevertToPointerRoot, CurrentTime);
    XDestroyWindow(display, own);
    XSync(display, False);
    XCloseDisplay(display);
    printf("%d\n", presses);
    return 0;
}
