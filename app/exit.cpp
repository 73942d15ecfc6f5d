// Ending the program. The exit actions are the C library's, so they also run when a layer ends
// the process on its own (the audio layer's exit code 1), latest registered first.
#include "app/exit.h"

#include <cstdio>
#include <cstdlib>

void AtExit(void (*action)()) {
    std::atexit(action);
}

void ExitProgram() {
    std::fflush(stdout);
    std::exit(0);
}
