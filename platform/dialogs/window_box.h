// A message box drawn inside the program's window, for when the desktop cannot show one.
#pragma once

#include <string_view>

#include "platform/dialogs/dialogs.h"

// Runs the box over what the window shows until it is answered; true for OK. The caller's
// frame is left as it was: the drawing state, the shapes drawn so far and the back buffer.
// Needs the drawing layer's window.
bool RunBoxInWindow(DialogKind kind, std::string_view text);
