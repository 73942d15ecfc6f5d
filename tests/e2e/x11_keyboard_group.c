/* Locks the X keyboard's group (0: the first layout, 1: the second...) and prints the group
 * the server then reports; without a group, only prints it. The end-to-end tests set the
 * layouts with setxkbmap. Usage: x11_keyboard_group [GROUP] */
#include <X11/XKBlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc > 2) {
        fprintf(stderr, "usage: %s [GROUP]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x11_keyboard_group: cannot open display\n");
        return 1;
    }
    if (argc == 2) {
        if (!XkbLockGroup(display, XkbUseCoreKbd, (unsigned)strtoul(argv[1], NULL, 10))) {
            fprintf(stderr, "x11_keyboard_group: cannot lock the group\n");
            return 1;
        }
        XSync(display, False);
    }
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
        fprintf(stderr, "x11_keyboard_group: no keyboard state\n");
        return 1;
    }
    printf("%d\n", state.locked_group);
    XCloseDisplay(display);
    return 0;
}
