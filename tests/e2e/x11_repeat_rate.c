/* Sets the X server's key repeat delay and interval for the core keyboard and the devices that
 * feed it (the test's fake keyboard among them), as "xset r rate" would; a key pressed later
 * repeats after the new delay. Usage: x11_repeat_rate DELAY-MS INTERVAL-MS */
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s DELAY-MS INTERVAL-MS\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x11_repeat_rate: cannot open display\n");
        return 1;
    }
    const unsigned delay = (unsigned)strtoul(argv[1], NULL, 10);
    const unsigned interval = (unsigned)strtoul(argv[2], NULL, 10);
    const Bool set = XkbSetAutoRepeatRate(display, XkbUseCoreKbd, delay, interval);
    unsigned gotDelay = 0, gotInterval = 0;
    const Bool read = XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &gotDelay, &gotInterval);
    XCloseDisplay(display);
    if (!set || !read || gotDelay != delay || gotInterval != interval) {
        fprintf(stderr, "x11_repeat_rate: the server keeps %u ms and %u ms\n", gotDelay,
                gotInterval);
        return 1;
    }
    return 0;
}
