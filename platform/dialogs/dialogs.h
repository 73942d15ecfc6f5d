// Modal message boxes, captioned WindowTitle, topmost, with an information icon. While a box is
// open the caller's thread waits, so no frame runs. Where the desktop cannot show a box, it is
// drawn inside the program's window; without a window its text goes to the console.
#pragma once

#include <functional>
#include <string_view>

// An information box with an OK button.
void Notify(std::string_view text, bool serious = false);
// A box with OK and Cancel (Return: OK, Escape: Cancel); true only for OK.
bool Confirm(std::string_view text, bool serious = false);

// Tests answer the boxes themselves: the handler gets the kind and the text and returns the
// answer (ignored for Notify). An empty handler restores the real boxes.
enum class DialogKind { Notify, Confirm };
void SetDialogHandler(std::function<bool(DialogKind, std::string_view)> handler);
