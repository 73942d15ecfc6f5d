// Extra text lines that the scope draws below the frequency line of the frame.
#include "app/debug_lines.h"

#include <utility>

#include "app/globals.h"

void AddDebugLine(std::string text) {
    DebugLines.push_back(std::move(text));
}
